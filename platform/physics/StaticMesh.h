#pragma once
// Triangles for static mesh colliders, with the search tree the simulation finds them by.
// Immutable once made, and shared by every collider (and every copy of a collider) that uses
// it. Making one touches no world and no log, so a loader may make many on worker threads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace physics {

class StaticMesh {
public:
    // Triangles with an index out of range, and an incomplete triple at the end, are left
    // out; `dropped` (when given) tells how many. Null when no triangle is left.
    static std::shared_ptr<const StaticMesh> Make(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                                                  std::size_t* dropped = nullptr);
    ~StaticMesh();
    StaticMesh(const StaticMesh&) = delete;
    StaticMesh& operator=(const StaticMesh&) = delete;

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    // The kept triangles as index triples into Vertices (a copy: they are stored in 16 bits
    // when the vertices allow).
    std::vector<std::uint32_t> CopyIndices() const;
    std::size_t TriangleCount() const { return _triangles; }
    glm::vec3 MaxAbs() const { return _maxAbs; }  // the largest |x|, |y|, |z| of any vertex

    struct Internals;  // the simulation's side, for the physics world only
    const Internals& Internal() const { return *_internals; }

private:
    StaticMesh();

    std::vector<glm::vec3> _vertices;
    // One of the two holds the triangles: 16-bit indices for up to 65,536 vertices (a city's
    // ground chunks have up to some 1,600), 32-bit ones beyond.
    std::vector<std::uint16_t> _shortIndices;
    std::vector<int> _indices;
    std::size_t _triangles = 0;
    glm::vec3 _maxAbs{0.0f};
    std::unique_ptr<Internals> _internals;
};

}  // namespace physics
