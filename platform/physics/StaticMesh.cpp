#include "platform/physics/StaticMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/physics/detail/StaticMeshInternals.h"

static_assert(sizeof(btScalar) == sizeof(float), "the mesh arrays are handed to the simulation as floats");

namespace physics {

StaticMesh::StaticMesh() : _internals(std::make_unique<Internals>()) {}

StaticMesh::~StaticMesh() {
    // The shape reads the arrays: it goes first.
    _internals->Shape.reset();
    _internals->Array.reset();
}

std::shared_ptr<const StaticMesh> StaticMesh::Make(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                                                   std::size_t* dropped) {
    std::shared_ptr<StaticMesh> mesh(new StaticMesh());
    const std::size_t vertexCount = vertices.size();
    const std::size_t whole = indices.size() / 3 * 3;
    mesh->_indices.reserve(whole);
    std::size_t skipped = (indices.size() - whole) > 0 ? 1 : 0;
    for (std::size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
            ++skipped;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) mesh->_indices.push_back(static_cast<int>(indices[i + k]));
    }
    if (dropped) *dropped = skipped;
    if (mesh->_indices.empty()) return nullptr;
    mesh->_vertices = std::move(vertices);
    for (const glm::vec3& v : mesh->_vertices) mesh->_maxAbs = glm::max(mesh->_maxAbs, glm::abs(v));
    Internals& in = *mesh->_internals;
    in.Array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->_indices.size() / 3), mesh->_indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), reinterpret_cast<btScalar*>(mesh->_vertices.data()),
        static_cast<int>(sizeof(glm::vec3)));
    in.Shape = std::make_unique<btBvhTriangleMeshShape>(in.Array.get(), true);
    return mesh;
}

}  // namespace physics
