#pragma once
// A mesh on the CPU side, as the builders make it and the renderer uploads it.
//
// Triangles face outwards: for a triangle (a, b, c), cross(b - a, c - a) points away from
// the solid. Vertex colours are optional (one per vertex, or none); they multiply the
// material colour, so white parts take the paint and dark parts keep their own colour.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderTypes.h"

namespace render {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    Bounds bounds = Bounds::Empty();

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool HasColors() const { return !colors.empty(); }

    void RecomputeBounds();
    // Adds another mesh, moved by `transform` (normals follow, scaling included).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Gives every vertex the same colour.
    void Paint(const glm::vec4& color);
    // False, with the reason, when sizes or indices do not fit together.
    bool Validate(std::string* reason = nullptr) const;
};

}  // namespace render
