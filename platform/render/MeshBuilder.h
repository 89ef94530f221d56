#pragma once
// Builds flat-shaded low-poly meshes face by face. Faces are given with the direction they
// should face; the builder orders the corners so the triangle faces that way.

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshData.h"

namespace render {

class MeshBuilder {
public:
    // Colour of the vertices added from now on. A mesh gets vertex colours once this is called.
    void SetColor(const glm::vec4& color);

    uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
    // Raw indices; the caller answers for the winding.
    void AddIndices(uint32_t a, uint32_t b, uint32_t c);

    // A flat triangle facing `outward`.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward);
    // A flat convex polygon, corners in order around it, facing `outward`. Polygons with
    // (nearly) no area are skipped.
    void AddPolygon(std::span<const glm::vec3> corners, const glm::vec3& outward);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& outward);

    size_t VertexCount() const { return _mesh.positions.size(); }
    MeshData Build();

private:
    MeshData _mesh;
    glm::vec4 _color{1.0f};
    bool _hasColors = false;
};

}  // namespace render
