/*
 * Collects vertices and indices in one mesh until Build hands it over. Triangles and quads both go
 * through AddPolygon, which cleans the corners, finds one normal for the face and cuts it into a
 * fan. Each face adds its own vertices, which keeps shading flat across edges.
 */
#include "platform/render/MeshBuilder.h"

#include <array>
#include <vector>

#include <glm/geometric.hpp>

namespace render {

void MeshBuilder::SetColor(const glm::vec4& color) {
    if (!_hasColors) {
        // Earlier vertices are filled in with white so that colours stay parallel to positions;
        // from here on AddVertex adds one colour per vertex.
        _mesh.colors.assign(_mesh.positions.size(), glm::vec4(1.0f));
        _hasColors = true;
    }
    _color = color;
}

uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
    _mesh.positions.push_back(position);
    _mesh.normals.push_back(normal);
    if (_hasColors) {
        _mesh.colors.push_back(_color);
    }
    return static_cast<uint32_t>(_mesh.positions.size() - 1);
}

void MeshBuilder::AddIndices(uint32_t a, uint32_t b, uint32_t c) { _mesh.indices.insert(_mesh.indices.end(), {a, b, c}); }

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& outward) {
    const std::array<glm::vec3, 3> corners{a, b, c};
    AddPolygon(corners, outward);
}

void MeshBuilder::AddPolygon(std::span<const glm::vec3> input, const glm::vec3& outward) {
    // Corners that repeat their neighbour add nothing but zero-area triangles.
    std::vector<glm::vec3> corners;
    corners.reserve(input.size());
    for (const auto& p : input) {
        if (corners.empty() || glm::distance(corners.back(), p) > 1e-6f) {
            corners.push_back(p);
        }
    }
    // The loop above compares only successive corners, so a polygon closed by repeating its first
    // corner is trimmed here.
    while (corners.size() > 1 && glm::distance(corners.front(), corners.back()) <= 1e-6f) {
        corners.pop_back();
    }
    if (corners.size() < 3) {
        return;
    }
    // Newell's normal: robust for any convex polygon, and its length is twice the area.
    glm::vec3 normal(0.0f);
    for (size_t i = 0; i < corners.size(); ++i) {
        normal += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
    }
    const float doubleArea = glm::length(normal);
    if (doubleArea < 1e-8f) {
        return;
    }
    normal /= doubleArea;
    // Only the sign matters, so outward need not be unit length. If it is perpendicular to the
    // normal, the given corner order stands.
    const bool flip = glm::dot(normal, outward) < 0.0f;
    if (flip) {
        normal = -normal;
    }
    const auto first = static_cast<uint32_t>(_mesh.positions.size());
    for (const auto& corner : corners) {
        AddVertex(corner, normal);
    }
    const auto count = static_cast<uint32_t>(corners.size());
    // Five corners give the fans 0-1-2, 0-2-3 and 0-3-4; a flipped face swaps the last two indices
    // of each. Skipping a sliver leaves its vertices in place, so later indices still hold.
    for (uint32_t i = 1; i + 1 < count; ++i) {
        // Collinear corners along an edge give slivers of no area; leave them out.
        const glm::vec3 piece = glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
        if (glm::dot(piece, piece) < 1e-14f) {
            continue;
        }
        if (flip) {
            AddIndices(first, first + i + 1, first + i);
        } else {
            AddIndices(first, first + i, first + i + 1);
        }
    }
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec3& outward) {
    const std::array<glm::vec3, 4> corners{a, b, c, d};
    AddPolygon(corners, outward);
}

MeshData MeshBuilder::Build() {
    MeshData result = std::move(_mesh);
    result.RecomputeBounds();
    // A moved-from mesh has no guaranteed contents, so it is replaced; with colour and flag reset
    // too, the builder can start another mesh.
    _mesh = MeshData{};
    _hasColors = false;
    _color = glm::vec4(1.0f);
    return result;
}

}  // namespace render
