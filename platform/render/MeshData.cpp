/*
 * Joins meshes into one and checks that the result fits together. Append adds vertices and
 * re-based indices and widens the stored bounds as it goes; RecomputeBounds rebuilds them from
 * nothing when positions were edited directly. Validate is the check that UploadMesh relies on
 * before a mesh gets a handle.
 */
#include "platform/render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace render {

void MeshData::RecomputeBounds() {
    bounds = Bounds::Empty();
    for (const auto& p : positions) {
        bounds.Encapsulate(p);
    }
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Must be read before any vertex is added: it is the offset that moves the other mesh's
    // indices behind the existing vertices.
    const auto base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: scaling x by 2
    // scales a normal's x by 0.5. The transform must therefore be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool colorsWanted = HasColors() || other.HasColors();
    // Colours are one per vertex or none, so vertices that had none become white, which leaves the
    // material colour unchanged.
    if (colorsWanted && colors.size() < positions.size()) {
        colors.resize(positions.size(), glm::vec4(1.0f));
    }
    for (size_t i = 0; i < other.positions.size(); ++i) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(other.positions[i], 1.0f));
        positions.push_back(p);
        bounds.Encapsulate(p);
        const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        normals.push_back(glm::normalize(normalMatrix * n));
        if (colorsWanted) {
            colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
        }
    }
    // A mirroring transform turns triangles inside out; swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Leftover indices that do not form a whole triangle are dropped. With base 4, the triangle
    // (0, 1, 2) becomes (4, 5, 6), or (4, 6, 5) when mirrored.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = other.indices[i] + base;
        const uint32_t b = other.indices[i + 1] + base;
        const uint32_t c = other.indices[i + 2] + base;
        indices.insert(indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }
}

void MeshData::Paint(const glm::vec4& color) { colors.assign(positions.size(), color); }

bool MeshData::Validate(std::string* reason) const {
    const auto fail = [reason](const char* text) {
        if (reason != nullptr) {
            *reason = text;
        }
        return false;
    };
    if (normals.size() != positions.size()) {
        return fail("normals and positions differ in number");
    }
    // An empty colour list is valid; a partly filled one is not.
    if (!colors.empty() && colors.size() != positions.size()) {
        return fail("colours and positions differ in number");
    }
    if (indices.size() % 3 != 0) {
        return fail("index count is not a multiple of 3");
    }
    for (const uint32_t index : indices) {
        if (index >= positions.size()) {
            return fail("an index points past the last vertex");
        }
    }
    return true;
}

}  // namespace render
