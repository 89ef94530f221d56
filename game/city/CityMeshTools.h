#pragma once
// Geometry helpers of the city builder: polygon triangulation and clipping, sideways offsets
// of centre lines, a writer for flat-coloured low-poly parts, a welded triangle list for
// colliders, the grid of chunks a city is cut into, and the colours of each city.
//
// Everything here works in our world: +X right, +Y up, +Z forward. Ground points are
// glm::vec2(x, z).

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace game::citymesh {

inline glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

// The right-hand side of a travel direction on the ground: facing +Z, right is +X.
inline glm::vec2 RightOf(glm::vec2 d) { return {d.y, -d.x}; }

// A stable pseudo-random number in [0, 1) from a position and a salt; the same city always
// gets the same trees, roofs and tints.
float Hash01(glm::vec2 p, std::uint32_t salt = 0);

// Signed area of a polygon on the ground (positive when its corners run from +X toward +Z).
float SignedArea(std::span<const glm::vec2> polygon);

// Triangles (index triples into `polygon`) covering a simple polygon of either winding.
// Fewer than three corners or no area gives none.
std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> polygon);

// The part of `polygon` inside the rectangle [min, max] (exact for convex polygons).
std::vector<glm::vec2> ClipToRect(std::span<const glm::vec2> polygon, glm::vec2 min, glm::vec2 max);

// A centre line without repeated points, with cumulative lengths and, per point, the mitred
// sideways direction (to the right of travel; longer than 1 at bends so offsets keep their
// distance, capped on sharp bends).
struct CentreLine {
    std::vector<glm::vec2> points;
    std::vector<glm::vec2> sides;
    std::vector<float> distance;  // from the first point

    float Length() const { return distance.empty() ? 0.0f : distance.back(); }
    // The line moved `offset` metres to the right (negative: to the left).
    std::vector<glm::vec2> Offset(float offset) const;
    // Position and travel direction `s` metres along the line (clamped to its ends).
    glm::vec2 PointAt(float s) const;
    glm::vec2 DirectionAt(float s) const;
};
CentreLine MakeCentreLine(std::span<const glm::vec2> points);

// Cumulative lengths of a polyline.
std::vector<float> Distances(std::span<const glm::vec2> line);
// The piece of a polyline between distances s0 and s1 along it (clamped), as points.
std::vector<glm::vec2> Slice(std::span<const glm::vec2> line, std::span<const float> distance, float s0, float s1);

// Appends flat-shaded parts to a mesh with vertex colours.
class MeshWriter {
public:
    explicit MeshWriter(render::MeshData& mesh) : _mesh(mesh) {}

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& colour);
    void Indices(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat triangle or planar convex quad, corners in order round it, turned to face `outward`.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour,
                  const glm::vec3& outward);
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec4& colour, const glm::vec3& outward);
    // An upright wall standing on the ground segment a -> b, from y0 to y1 at each end,
    // facing `outward` (horizontal).
    void Wall(glm::vec2 a, glm::vec2 b, float a0, float a1, float b0, float b1, const glm::vec4& colour,
              glm::vec2 outward);
    // A box given by its centre, half sizes and rotation; `bottom` adds the face underneath.
    void Box(const glm::mat4& frame, const glm::vec3& center, const glm::vec3& half, const glm::vec4& colour,
             bool bottom = false);
    // Axis-aligned in the writer's space.
    void Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& colour, bool bottom = false);
    // An upright prism with `sides` faces (a low-poly cylinder), base centre at `base`.
    void Prism(const glm::vec3& base, float radius, float height, int sides, const glm::vec4& colour,
               float topRadius = -1.0f, bool smooth = false);

    // A smooth surface of revolution about the upright through `base`, cheap in vertices:
    // `profile` lists (radius, height) from the bottom up; a radius of 0 closes it in a point.
    // `closeBottom` adds a disc under the first ring.
    void Lathe(const glm::vec3& base, std::span<const glm::vec2> profile, int sides, const glm::vec4& colour,
               bool closeBottom = false);

    render::MeshData& Mesh() { return _mesh; }

private:
    render::MeshData& _mesh;
};

// Triangles for a collider, with corners that meet welded into one vertex.
class TriangleSoup {
public:
    std::uint32_t VertexAt(const glm::vec3& p);
    void Add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    bool Empty() const { return indices.empty(); }

    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

private:
    std::unordered_map<std::uint64_t, std::uint32_t> _weld;
};

// The city cut into square chunks; each chunk becomes one mesh and one collider.
struct ChunkGrid {
    glm::vec2 origin{0.0f};  // corner of chunk (0, 0)
    float size = 256.0f;
    int cols = 1;
    int rows = 1;

    static ChunkGrid Covering(glm::vec2 min, glm::vec2 max, float size);
    int Count() const { return cols * rows; }
    int IndexOf(glm::vec2 p) const;  // clamped into the grid
    glm::vec2 Min(int index) const;
    glm::vec2 Max(int index) const { return Min(index) + glm::vec2(size); }
};

// The colours and small choices that give each city its own look (display colours).
struct CityLook {
    std::string character;  // "downtown", "suburb", "port", "hilltown"
    glm::vec4 ground{0.42f, 0.56f, 0.32f, 1.0f};
    glm::vec4 outskirts{0.40f, 0.52f, 0.31f, 1.0f};  // beyond the boundary wall
    glm::vec4 asphalt{0.27f, 0.27f, 0.29f, 1.0f};
    glm::vec4 pavement{0.70f, 0.69f, 0.66f, 1.0f};
    glm::vec4 kerb{0.80f, 0.79f, 0.76f, 1.0f};
    glm::vec4 lineWhite{0.93f, 0.93f, 0.90f, 1.0f};
    glm::vec4 centreLine{0.93f, 0.93f, 0.90f, 1.0f};
    glm::vec4 park{0.36f, 0.55f, 0.27f, 1.0f};
    glm::vec4 garden{0.47f, 0.64f, 0.33f, 1.0f};
    glm::vec4 plaza{0.78f, 0.74f, 0.66f, 1.0f};
    glm::vec4 water{0.20f, 0.42f, 0.62f, 1.0f};
    glm::vec4 pier{0.56f, 0.52f, 0.47f, 1.0f};
    glm::vec4 yard{0.50f, 0.50f, 0.49f, 1.0f};
    glm::vec4 wall{0.68f, 0.66f, 0.62f, 1.0f};
    glm::vec4 wallCap{0.80f, 0.78f, 0.74f, 1.0f};
    glm::vec4 quay{0.55f, 0.54f, 0.52f, 1.0f};
    glm::vec4 rail{0.74f, 0.76f, 0.78f, 1.0f};
    glm::vec4 brand{0.85f, 0.18f, 0.14f, 1.0f};  // fuel stations
    float groundNoise = 0.05f;                    // how much the ground's colour wanders
};
CityLook LookFor(const std::string& character);

}  // namespace game::citymesh
