/*
 * Turns raw vertex and index lists into an immutable triangle mesh with a search tree ready for
 * collision tests. Make filters the triangles, stores the survivors in 16 or 32 bits, then builds
 * the Bullet array view and the shape over it, in that order, since each layer points into the one
 * before. The vectors must therefore not reallocate once the view exists.
 */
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
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<StaticMesh> mesh(new StaticMesh());
    const std::size_t vertexCount = vertices.size();
    // Rounds down to whole triples: 8 indices give 6 here, and the two left over count as one
    // dropped triangle.
    const std::size_t whole = indices.size() / 3 * 3;
    std::size_t skipped = (indices.size() - whole) > 0 ? 1 : 0;
    // The kept triangles are packed to the front of `indices`, in their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
            ++skipped;
            continue;
        }
        // kept never passes i, so this copy cannot overwrite a triangle that is still to be read.
        for (std::size_t k = 0; k < 3; ++k) indices[kept + k] = indices[i + k];
        kept += 3;
    }
    if (dropped) *dropped = skipped;
    if (kept == 0) return nullptr;
    mesh->_triangles = kept / 3;
    // The highest index is vertexCount - 1, so 65536 vertices still fit in 16 bits.
    const bool shortIndices = vertexCount <= 65536;
    if (shortIndices) mesh->_shortIndices.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(kept));
    else mesh->_indices.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(kept));
    indices = {};
    // The caller's vertices usually come with room to spare from being gathered.
    mesh->_vertices = std::move(vertices);
    // Has to happen before data() is taken below: shrinking may reallocate and would leave
    // m_vertexBase dangling.
    mesh->_vertices.shrink_to_fit();
    for (const glm::vec3& v : mesh->_vertices) mesh->_maxAbs = glm::max(mesh->_maxAbs, glm::abs(v));
    Internals& in = *mesh->_internals;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->_triangles);
    part.m_triangleIndexBase = shortIndices ? reinterpret_cast<const unsigned char*>(mesh->_shortIndices.data())
                                            : reinterpret_cast<const unsigned char*>(mesh->_indices.data());
    part.m_triangleIndexStride = static_cast<int>(3 * (shortIndices ? sizeof(std::uint16_t) : sizeof(int)));
    part.m_numVertices = static_cast<int>(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->_vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
    in.Array = std::make_unique<btTriangleIndexVertexArray>();
    in.Array->addIndexedMesh(part, shortIndices ? PHY_SHORT : PHY_INTEGER);
    in.Shape = std::make_unique<btBvhTriangleMeshShape>(in.Array.get(), true);  // quantized tree: 16 bytes a node
    return mesh;
}

std::vector<std::uint32_t> StaticMesh::CopyIndices() const {
    // Make returns no mesh without triangles, so an empty short vector means they are in _indices.
    if (!_shortIndices.empty()) return {_shortIndices.begin(), _shortIndices.end()};
    return {_indices.begin(), _indices.end()};
}

}  // namespace physics
