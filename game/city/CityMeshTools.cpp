/*
 * Builds city geometry from plan outlines and centre lines, where a vec2 holds world x and z.
 * Outlines can be clipped and triangulated; MakeCentreLine prepares matching points, distances and
 * sides, which the offset, lookup and slicing functions rely on. MeshWriter appends coloured
 * vertices and indices to one mesh, with flat faces turned by an outward hint and round smooth
 * shapes wound by hand. TriangleSoup instead welds corners by position and stores no normals.
 * ChunkGrid divides an area into square cells, and LookFor supplies the palette for a city
 * character.
 */
#include "game/city/CityMeshTools.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::citymesh {

namespace {

// The z part of the 3D cross product: positive when b lies counter-clockwise from a, and zero when
// they are parallel.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Vectors shorter than 1e-6 have no usable direction, so the caller's fallback is returned instead
// of dividing by almost zero.
glm::vec2 SafeNormalize(glm::vec2 v, glm::vec2 fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

// Whether p lies inside or on the triangle abc (counter-clockwise).
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // The slightly negative limit counts points on an edge as inside despite rounding, so an ear
    // that another corner touches is rejected.
    const float eps = -1e-7f;
    return Cross(b - a, p - a) >= eps && Cross(c - b, p - b) >= eps && Cross(a - c, p - c) >= eps;
}

}  // namespace

// Gives a repeatable pseudo-random value from 0 up to but not including 1. Positions rounding to
// the same centimetre share a value: x = 1.233 and x = 1.234 both become 123. Different salts give
// independent-looking values for one place.
float Hash01(glm::vec2 p, std::uint32_t salt) {
    // Centimetre grid, then an integer mix; positions repeat exactly between runs.
    auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.x * 100.0f)));
    // Going through a signed integer first makes negative coordinates wrap in a defined way: -1.00
    // becomes -100, then 4294967196.
    auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.y * 100.0f)));
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ (salt + 1u) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Dropping 8 bits leaves 24, which a float holds exactly. Dividing the full 32 bits could
    // round up to 1.0 and break the upper bound.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Shoelace sum, positive for counter-clockwise outlines. The unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 and gives an area of 1.
float SignedArea(std::span<const glm::vec2> polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) twice += Cross(polygon[i], polygon[(i + 1) % n]);
    return 0.5f * twice;
}

// Returns three indices per triangle, and they refer to the caller's polygon, not to the cleaned
// ring. The result is empty when fewer than three distinct corners remain or the area is almost
// zero.
std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> polygon) {
    std::vector<std::uint32_t> out;
    // Corners that repeat their neighbour (or close the ring) are dropped.
    std::vector<std::uint32_t> ring;
    for (std::uint32_t i = 0; i < polygon.size(); ++i) {
        if (!ring.empty() && glm::distance(polygon[ring.back()], polygon[i]) < 1e-4f) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && glm::distance(polygon[ring.front()], polygon[ring.back()]) < 1e-4f) ring.pop_back();
    if (ring.size() < 3) return out;
    std::vector<glm::vec2> pts;
    pts.reserve(ring.size());
    for (const auto i : ring) pts.push_back(polygon[i]);
    const float area = SignedArea(pts);
    if (std::fabs(area) < 1e-6f) return out;
    // The ear test below takes a positive turn as convex, which holds only for a counter-clockwise
    // ring.
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());

    const auto at = [&](std::uint32_t i) { return polygon[i]; };
    // Ear clipping; polygons here are small (junction corners, areas), so O(n^2) is fine.
    std::vector<std::uint32_t> rest = ring;
    // Bounds the number of steps, since an outline without an ear would otherwise be circled
    // forever. Five corners allow 5 * 5 + 8 = 33 steps.
    std::size_t guard = rest.size() * rest.size() + 8;
    std::size_t i = 0;
    while (rest.size() > 3 && guard-- > 0) {
        const std::size_t n = rest.size();
        const std::uint32_t ia = rest[(i + n - 1) % n];
        const std::uint32_t ib = rest[i % n];
        const std::uint32_t ic = rest[(i + 1) % n];
        const glm::vec2 a = at(ia), b = at(ib), c = at(ic);
        // An ear needs a strictly convex corner; straight and inward corners are passed over until
        // cutting their neighbours changes the angle.
        bool ear = Cross(b - a, c - b) > 1e-9f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const std::uint32_t ik = rest[k];
            if (ik == ia || ik == ib || ik == ic) continue;
            const glm::vec2 p = at(ik);
            // An outline may visit the same position twice under different indices. Such a copy of
            // an ear's own corner lies on the triangle and would block it, so it is ignored.
            if (p == a || p == b || p == c) continue;
            ear = !InTriangle(p, a, b, c);
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i % n));
            // After the cut, i already points at the next corner. Only removing the last entry
            // needs the wrap: with n = 5 and i = 4, four corners remain and i becomes 0.
            i = i % rest.size();
        } else {
            i = (i + 1) % n;
        }
    }
    if (rest.size() > 3) {
        // No ear found (a self-touching outline): fan the rest rather than leave a hole.
        for (std::size_t k = 1; k + 1 < rest.size(); ++k) out.insert(out.end(), {rest[0], rest[k], rest[k + 1]});
    } else if (rest.size() == 3 && Cross(at(rest[1]) - at(rest[0]), at(rest[2]) - at(rest[1])) > 1e-9f) {
        // The last three corners form a triangle only if they turn left; a collinear remainder
        // would have no area and is dropped.
        out.insert(out.end(), {rest[0], rest[1], rest[2]});
    }
    return out;
}

// Keeps the corner order and returns one outline, empty if nothing lies within the rectangle.
// Where a concave shape would fall into separate pieces, they stay joined along the rectangle's
// side.
std::vector<glm::vec2> ClipToRect(std::span<const glm::vec2> polygon, glm::vec2 min, glm::vec2 max) {
    std::vector<glm::vec2> current(polygon.begin(), polygon.end());
    // Sutherland-Hodgman against the four sides in turn: axis, bound, keep-below.
    const std::array<std::tuple<int, float, bool>, 4> planes{
        std::tuple{0, min.x, false}, std::tuple{0, max.x, true}, std::tuple{1, min.y, false},
        std::tuple{1, max.y, true}};
    // Each side cuts the result of the one before, so after four passes the outline satisfies all
    // the bounds.
    for (const auto& [axis, bound, below] : planes) {
        if (current.empty()) break;
        std::vector<glm::vec2> next;
        // Points exactly on the bound count as inside, so an outline that already fits comes back
        // unchanged.
        const auto inside = [&](glm::vec2 p) { return below ? p[axis] <= bound : p[axis] >= bound; };
        for (std::size_t i = 0; i < current.size(); ++i) {
            const glm::vec2 a = current[i];
            const glm::vec2 b = current[(i + 1) % current.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina) next.push_back(a);
            if (ina != inb) {
                // One end is inside and the other outside, so the two coordinates differ and the
                // division is valid. From 2 to 6 with a bound of 5, t is 0.75.
                const float t = (bound - a[axis]) / (b[axis] - a[axis]);
                next.push_back(a + (b - a) * t);
            }
        }
        current = std::move(next);
    }
    return current;
}

// Moves each point along its stored side vector, so the result has as many points as the line.
// Negative offsets go to the opposite side.
std::vector<glm::vec2> CentreLine::Offset(float offset) const {
    std::vector<glm::vec2> out(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) out[i] = points[i] + sides[i] * offset;
    return out;
}

namespace {

// Finds the last point at or before s and returns it as the segment's start. With distances 0, 10,
// 25, s = 12 gives segment 1; s = 25 would give 2 but is clamped to 1, so that k + 1 remains a
// valid index.
std::size_t SegmentAt(std::span<const float> distance, float s) {
    const auto it = std::upper_bound(distance.begin(), distance.end(), s);
    const std::size_t k = static_cast<std::size_t>(it - distance.begin());
    return std::clamp<std::size_t>(k == 0 ? 0 : k - 1, 0, distance.size() >= 2 ? distance.size() - 2 : 0);
}

// `distance` must match `line` point for point. Positions before the start or past the end give
// the end points; an empty line gives the origin.
glm::vec2 PointOn(std::span<const glm::vec2> line, std::span<const float> distance, float s) {
    if (line.empty()) return glm::vec2(0.0f);
    if (line.size() == 1) return line[0];
    const std::size_t k = SegmentAt(distance, s);
    const float len = distance[k + 1] - distance[k];
    const float t = len > 1e-6f ? std::clamp((s - distance[k]) / len, 0.0f, 1.0f) : 0.0f;
    return line[k] + (line[k + 1] - line[k]) * t;
}

}  // namespace

glm::vec2 CentreLine::PointAt(float s) const { return PointOn(points, distance, s); }

// Returns the direction of the segment holding s, without blending at bends. Exactly on an inner
// point it is the segment that starts there.
glm::vec2 CentreLine::DirectionAt(float s) const {
    if (points.size() < 2) return {0.0f, 1.0f};
    const std::size_t k = SegmentAt(distance, s);
    return SafeNormalize(points[k + 1] - points[k], {0.0f, 1.0f});
}

// Produces three arrays of equal length: points, running distances and side vectors. SegmentAt and
// Offset index them together, so changing the points later means rebuilding the others.
CentreLine MakeCentreLine(std::span<const glm::vec2> input) {
    CentreLine line;
    for (const glm::vec2 p : input) {
        // The comparison is with the last point kept, not the last one read, so a run of tiny
        // steps still yields a point once it has moved far enough.
        if (!line.points.empty() && glm::distance(line.points.back(), p) < 1e-3f) continue;
        line.points.push_back(p);
    }
    const std::size_t n = line.points.size();
    line.distance = Distances(line.points);
    line.sides.resize(n, glm::vec2(1.0f, 0.0f));
    if (n < 2) return line;
    for (std::size_t i = 0; i < n; ++i) {
        // The missing neighbour at either end counts as a zero vector, so in + out there reduces
        // to the direction of the single segment.
        const glm::vec2 in = i > 0 ? SafeNormalize(line.points[i] - line.points[i - 1], {0, 1}) : glm::vec2(0.0f);
        const glm::vec2 out = i + 1 < n ? SafeNormalize(line.points[i + 1] - line.points[i], {0, 1}) : glm::vec2(0.0f);
        // On an exact U-turn the two directions cancel out, and the incoming one is used instead.
        const glm::vec2 t = SafeNormalize(in + out, i > 0 ? in : out);
        glm::vec2 side = RightOf(t);
        const glm::vec2 reference = RightOf(i > 0 ? in : out);
        // Mitre: keep the offset distance on bends; a hairpin would give a spike, so cap it.
        const float c = std::max(glm::dot(side, reference), 0.5f);
        side /= c;
        line.sides[i] = side;
    }
    return line;
}

// Running length along the line, starting at 0. Points (0,0), (3,4), (3,10) give 0, 5, 11.
std::vector<float> Distances(std::span<const glm::vec2> line) {
    std::vector<float> d(line.size(), 0.0f);
    for (std::size_t i = 1; i < line.size(); ++i) d[i] = d[i - 1] + glm::distance(line[i - 1], line[i]);
    return d;
}

// Cuts out the stretch from s0 to s1 with interpolated ends. On a line with distances 0, 10, 25,
// slicing 5 to 20 yields the points at 5, 10 and 20. Limits outside the line are clamped, and a
// stretch shorter than 1e-4 gives an empty result.
std::vector<glm::vec2> Slice(std::span<const glm::vec2> line, std::span<const float> distance, float s0, float s1) {
    std::vector<glm::vec2> out;
    if (line.size() < 2 || s1 <= s0) return out;
    const float total = distance.back();
    s0 = std::clamp(s0, 0.0f, total);
    s1 = std::clamp(s1, 0.0f, total);
    if (s1 - s0 < 1e-4f) return out;
    out.push_back(PointOn(line, distance, s0));
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        // The margin skips inner points that coincide with a cut end, which would otherwise appear
        // twice.
        if (distance[i] > s0 + 1e-4f && distance[i] < s1 - 1e-4f) out.push_back(line[i]);
    }
    out.push_back(PointOn(line, distance, s1));
    return out;
}

// Positions, normals and colours grow together, so the returned index is valid in all three
// arrays.
std::uint32_t MeshWriter::Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& colour) {
    _mesh.positions.push_back(p);
    _mesh.normals.push_back(n);
    _mesh.colors.push_back(colour);
    return static_cast<std::uint32_t>(_mesh.positions.size() - 1);
}

void MeshWriter::Indices(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
}

// The caller may pass the corners in either order: `outward` decides which side faces out. It
// needs no unit length, only a direction on the visible side. Triangles with almost no area add
// nothing.
void MeshWriter::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour,
                          const glm::vec3& outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float l = glm::length(n);
    if (l < 1e-9f) return;
    n /= l;
    const bool flip = glm::dot(n, outward) < 0.0f;
    if (flip) n = -n;
    // Each triangle gets its own three vertices, because sharing them with a neighbour would mix
    // the flat normals.
    const std::uint32_t i0 = Vertex(a, n, colour);
    const std::uint32_t i1 = Vertex(b, n, colour);
    const std::uint32_t i2 = Vertex(c, n, colour);
    if (flip) {
        // Swapping two corners reverses the winding to agree with the negated normal.
        Indices(i0, i2, i1);
    } else {
        Indices(i0, i1, i2);
    }
}

// Corners must run round the outline in order, in either direction. The quad is split along a-c
// and carries one normal for both halves.
void MeshWriter::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                      const glm::vec4& colour, const glm::vec3& outward) {
    // The cross product of the diagonals still gives a usable normal when two neighbouring corners
    // coincide, and averages the tilt when the four are not in one plane.
    glm::vec3 n = glm::cross(c - a, d - b);
    const float l = glm::length(n);
    if (l < 1e-9f) return;
    n /= l;
    const bool flip = glm::dot(n, outward) < 0.0f;
    if (flip) n = -n;
    const std::uint32_t i0 = Vertex(a, n, colour);
    const std::uint32_t i1 = Vertex(b, n, colour);
    const std::uint32_t i2 = Vertex(c, n, colour);
    const std::uint32_t i3 = Vertex(d, n, colour);
    if (flip) {
        Indices(i0, i2, i1);
        Indices(i0, i3, i2);
    } else {
        Indices(i0, i1, i2);
        Indices(i0, i2, i3);
    }
}

// An upright quad over the plan segment a-b. Each end has its own pair of heights, a0 to a1 and b0
// to b1, so the wall can follow sloping ground.
void MeshWriter::Wall(glm::vec2 a, glm::vec2 b, float a0, float a1, float b0, float b1, const glm::vec4& colour,
                      glm::vec2 outward) {
    Quad({a.x, a0, a.y}, {b.x, b0, b.y}, {b.x, b1, b.y}, {a.x, a1, a.y}, colour, {outward.x, 0.0f, outward.y});
}

void MeshWriter::Box(const glm::mat4& frame, const glm::vec3& center, const glm::vec3& half, const glm::vec4& colour,
                     bool bottom) {
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
        // therefore +x, -y, +z, and the face lists below use this numbering.
        const glm::vec3 local = center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                   (i & 4) ? half.z : -half.z);
        c[static_cast<std::size_t>(i)] = glm::vec3(frame * glm::vec4(local, 1.0f));
    }
    const glm::vec3 mid = glm::vec3(frame * glm::vec4(center, 1.0f));
    const auto face = [&](int a, int b, int d, int e) {
        const glm::vec3 centre = (c[static_cast<std::size_t>(a)] + c[static_cast<std::size_t>(b)] +
                                  c[static_cast<std::size_t>(d)] + c[static_cast<std::size_t>(e)]) *
                                 0.25f;
        // The direction from the box centre to the face centre serves as the outward hint, so
        // faces also turn out correctly under a rotating or mirroring frame.
        Quad(c[static_cast<std::size_t>(a)], c[static_cast<std::size_t>(b)], c[static_cast<std::size_t>(d)],
             c[static_cast<std::size_t>(e)], colour, centre - mid);
    };
    face(0, 2, 6, 4);  // -X
    face(1, 5, 7, 3);  // +X
    face(2, 3, 7, 6);  // +Y
    if (bottom) face(0, 4, 5, 1);
    face(0, 1, 3, 2);  // -Z
    face(4, 6, 7, 5);  // +Z
}

void MeshWriter::Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& colour, bool bottom) {
    Box(glm::mat4(1.0f), (min + max) * 0.5f, (max - min) * 0.5f, colour, bottom);
}

// `base` is the centre of the bottom ring. A negative topRadius means straight sides and one near
// zero makes a cone. The top is capped unless it is a point; the bottom is left open.
void MeshWriter::Prism(const glm::vec3& base, float radius, float height, int sides, const glm::vec4& colour,
                       float topRadius, bool smooth) {
    sides = std::max(sides, 3);
    if (topRadius < 0.0f) topRadius = radius;
    const float step = 6.28318530718f / static_cast<float>(sides);
    const auto ring = [&](float r, float y, int k) {
        const float a = step * static_cast<float>(k);
        return base + glm::vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    for (int k = 0; k < sides; ++k) {
        const glm::vec3 a0 = ring(radius, 0.0f, k), b0 = ring(radius, 0.0f, k + 1);
        const glm::vec3 a1 = ring(topRadius, height, k), b1 = ring(topRadius, height, k + 1);
        // The angle halfway between the side's two corners, giving a hint that points straight out
        // of that face.
        const float am = step * (static_cast<float>(k) + 0.5f);
        const glm::vec3 outward(std::cos(am), 0.0f, std::sin(am));
        if (smooth) {
            // Tilts the normals upward when the shape narrows: radius 2, topRadius 1 and height 2
            // give a slope of 0.5. The height floor prevents division by zero.
            const float slope = (radius - topRadius) / std::max(height, 1e-4f);
            const auto normalAt = [&](int kk) {
                const float a = step * static_cast<float>(kk);
                return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
            };
            // Written directly rather than through Quad, which would give all four corners the
            // same normal. Here each corner has the normal at its own angle, so neighbouring sides
            // shade as one curve.
            const std::uint32_t i0 = Vertex(a0, normalAt(k), colour);
            const std::uint32_t i1 = Vertex(b0, normalAt(k + 1), colour);
            const std::uint32_t i2 = Vertex(b1, normalAt(k + 1), colour);
            const std::uint32_t i3 = Vertex(a1, normalAt(k), colour);
            // Corners run toward +angle, which turns from +X to +Z: seen from outside that is clockwise.
            Indices(i0, i2, i1);
            Indices(i0, i3, i2);
            if (topRadius <= 1e-4f) continue;
        } else if (topRadius <= 1e-4f) {
            // With the top ring shrunk to a point, a1 and b1 coincide, so one triangle closes the
            // side.
            Triangle(a0, b0, a1, colour, outward);
            continue;
        } else {
            Quad(a0, b0, b1, a1, colour, outward);
        }
    }
    if (topRadius > 1e-4f) {
        const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
        for (int k = 0; k < sides; ++k) Triangle(top, ring(topRadius, height, k), ring(topRadius, height, k + 1), colour, {0, 1, 0});
    }
}

// Spins a profile round the vertical axis, with x as radius and y as height above `base`. The
// profile should run from bottom to top, since normals and winding both assume it. The top closes
// only if the last point lies on the axis.
void MeshWriter::Lathe(const glm::vec3& base, std::span<const glm::vec2> profile, int sides, const glm::vec4& colour,
                       bool closeBottom) {
    if (profile.size() < 2) return;
    sides = std::max(sides, 3);
    const float step = 6.28318530718f / static_cast<float>(sides);
    std::vector<std::uint32_t> previous;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        const glm::vec2 p = profile[r];
        // The slope of the profile round this ring gives the normals their tilt.
        const glm::vec2 below = profile[r > 0 ? r - 1 : r], above = profile[r + 1 < profile.size() ? r + 1 : r];
        const glm::vec2 t = above - below;
        // Turns the profile's direction a quarter to face outward: straight up (0, 1) gives (1,
        // 0), and narrowing (-1, 1) gives an equal outward and upward tilt.
        const glm::vec2 n2 = glm::length(t) > 1e-6f ? glm::normalize(glm::vec2(t.y, -t.x)) : glm::vec2(1.0f, 0.0f);
        std::vector<std::uint32_t> ring;
        // A point on the axis becomes one vertex instead of a ring of identical ones, with its
        // normal straight down for the first point and up for later ones.
        if (p.x <= 1e-4f) {
            ring.push_back(Vertex(base + glm::vec3(0.0f, p.y, 0.0f), r == 0 ? glm::vec3(0, -1, 0) : glm::vec3(0, 1, 0), colour));
        } else {
            for (int k = 0; k < sides; ++k) {
                const float a = step * static_cast<float>(k);
                const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
                ring.push_back(Vertex(base + dir * p.x + glm::vec3(0.0f, p.y, 0.0f),
                                      glm::normalize(dir * n2.x + glm::vec3(0.0f, n2.y, 0.0f)), colour));
            }
        }
        if (!previous.empty()) {
            // Corners run from +X toward +Z, clockwise seen from outside: wind the other way.
            for (int k = 0; k < sides; ++k) {
                const auto at = [&](const std::vector<std::uint32_t>& v, int i) {
                    // A one-vertex ring answers with its pole for every corner, and a full ring
                    // wraps from the last corner back to the first.
                    return v.size() == 1 ? v[0] : v[static_cast<std::size_t>(i % sides)];
                };
                const std::uint32_t a0 = at(previous, k), b0 = at(previous, k + 1), a1 = at(ring, k), b1 = at(ring, k + 1);
                // Beside a pole, one of the two triangles would use the same vertex twice. The
                // size checks leave it out, so a pole is joined by a simple fan.
                if (previous.size() > 1) Indices(a0, b1, b0);
                if (ring.size() > 1) Indices(a0, a1, b1);
            }
        }
        previous = std::move(ring);
    }
    // The cap uses new vertices because its normals point straight down, while those of the lowest
    // ring follow the side.
    if (closeBottom && profile.front().x > 1e-4f) {
        const std::uint32_t c = Vertex(base + glm::vec3(0.0f, profile.front().y, 0.0f), {0, -1, 0}, colour);
        std::vector<std::uint32_t> rim;
        for (int k = 0; k < sides; ++k) {
            const float a = step * static_cast<float>(k);
            rim.push_back(Vertex(base + glm::vec3(std::cos(a) * profile.front().x, profile.front().y,
                                                  std::sin(a) * profile.front().x),
                                 {0, -1, 0}, colour));
        }
        for (int k = 0; k < sides; ++k) Indices(c, rim[static_cast<std::size_t>(k)], rim[static_cast<std::size_t>((k + 1) % sides)]);
    }
}

// Returns one index for all points in the same centimetre cell; the position first stored there
// stands for the rest.
std::uint32_t TriangleSoup::VertexAt(const glm::vec3& p) {
    const auto q = [](float v) {
        // Each coordinate is shifted by 2^20 and kept to 21 bits, so three fit in one 64-bit key.
        // That covers about -10485 to +10485 units per axis; beyond it the values wrap and distant
        // points could share a key.
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 100.0f)) + (1 << 20)) & 0x1FFFFFu;
    };
    const std::uint64_t key = (q(p.x) << 42) | (q(p.y) << 21) | q(p.z);
    // The current vertex count is the index a new point would receive; if the key is already
    // known, the stored index stays.
    const auto [it, added] = _weld.try_emplace(key, static_cast<std::uint32_t>(vertices.size()));
    if (added) vertices.push_back(p);
    return it->second;
}

void TriangleSoup::Add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const std::uint32_t ia = VertexAt(a), ib = VertexAt(b), ic = VertexAt(c);
    // Thin or tiny triangles can collapse once their corners are welded, and they are skipped.
    // Corners already added stay in the vertex list.
    if (ia == ib || ib == ic || ia == ic) return;
    indices.insert(indices.end(), {ia, ib, ic});
}

// Splits along a-c and keeps the caller's winding, as no outward hint corrects it here.
void TriangleSoup::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    Add(a, b, c);
    Add(a, c, d);
}

// The origin is rounded down to a multiple of the cell size, so borders stay put when the bounds
// shift slightly. From -300 to 500 with size 256, the origin is -512 and 1012 / 256 rounds up to 4
// cells. Sizes of 1 or less become 256, and there is at least one cell each way.
ChunkGrid ChunkGrid::Covering(glm::vec2 min, glm::vec2 max, float size) {
    ChunkGrid g;
    g.size = size > 1.0f ? size : 256.0f;
    g.origin = glm::floor(min / g.size) * g.size;
    g.cols = std::max(1, static_cast<int>(std::ceil((max.x - g.origin.x) / g.size)));
    g.rows = std::max(1, static_cast<int>(std::ceil((max.y - g.origin.y) / g.size)));
    return g;
}

// Cells are numbered row by row: column 3 of row 1 in a grid with 4 columns is 7. Points outside
// the grid go to the nearest edge cell, so the index is valid for any finite position in range.
int ChunkGrid::IndexOf(glm::vec2 p) const {
    const int cx = std::clamp(static_cast<int>(std::floor((p.x - origin.x) / size)), 0, cols - 1);
    const int cz = std::clamp(static_cast<int>(std::floor((p.y - origin.y) / size)), 0, rows - 1);
    return cz * cols + cx;
}

// Reverses the numbering of IndexOf: with 4 columns of size 256, index 7 is column 3, row 1, so
// its corner is the origin plus (768, 256).
glm::vec2 ChunkGrid::Min(int index) const {
    return origin + glm::vec2(static_cast<float>(index % cols), static_cast<float>(index / cols)) * size;
}

// Starts from the defaults of CityLook, and each branch replaces only the colours it names. An
// unknown character keeps every default but still carries its name, so a new colour needs a
// default that suits the cities not setting it.
CityLook LookFor(const std::string& character) {
    CityLook l;
    l.character = character;
    if (character == "downtown") {
        l.ground = {0.60f, 0.59f, 0.56f, 1};
        l.outskirts = {0.44f, 0.52f, 0.35f, 1};
        l.asphalt = {0.25f, 0.25f, 0.27f, 1};
        l.pavement = {0.73f, 0.72f, 0.69f, 1};
        l.kerb = {0.84f, 0.83f, 0.80f, 1};
        l.plaza = {0.80f, 0.76f, 0.68f, 1};
        l.park = {0.34f, 0.54f, 0.26f, 1};
        l.wall = {0.62f, 0.62f, 0.60f, 1};
        l.wallCap = {0.76f, 0.76f, 0.74f, 1};
        l.brand = {0.84f, 0.16f, 0.14f, 1};
        l.groundNoise = 0.03f;
    } else if (character == "suburb") {
        l.ground = {0.45f, 0.61f, 0.30f, 1};
        l.outskirts = {0.42f, 0.57f, 0.29f, 1};
        l.asphalt = {0.34f, 0.34f, 0.36f, 1};
        l.pavement = {0.77f, 0.76f, 0.72f, 1};
        l.kerb = {0.86f, 0.85f, 0.82f, 1};
        l.garden = {0.52f, 0.69f, 0.34f, 1};
        l.park = {0.38f, 0.58f, 0.28f, 1};
        l.water = {0.28f, 0.52f, 0.70f, 1};
        l.wall = {0.22f, 0.38f, 0.19f, 1};  // a clipped hedge round the town
        l.wallCap = {0.27f, 0.45f, 0.22f, 1};
        l.brand = {0.14f, 0.58f, 0.30f, 1};
        l.groundNoise = 0.06f;
    } else if (character == "port") {
        l.ground = {0.57f, 0.57f, 0.56f, 1};
        l.outskirts = {0.46f, 0.50f, 0.40f, 1};
        l.asphalt = {0.23f, 0.23f, 0.24f, 1};
        l.pavement = {0.66f, 0.66f, 0.64f, 1};
        l.kerb = {0.78f, 0.78f, 0.76f, 1};
        l.centreLine = {0.96f, 0.78f, 0.16f, 1};
        l.yard = {0.47f, 0.47f, 0.47f, 1};
        l.water = {0.15f, 0.33f, 0.48f, 1};
        l.pier = {0.50f, 0.48f, 0.45f, 1};
        l.quay = {0.50f, 0.49f, 0.47f, 1};
        l.wall = {0.58f, 0.58f, 0.57f, 1};
        l.wallCap = {0.70f, 0.70f, 0.69f, 1};
        l.brand = {0.94f, 0.50f, 0.10f, 1};
        l.groundNoise = 0.04f;
    } else if (character == "hilltown") {
        l.ground = {0.40f, 0.56f, 0.27f, 1};
        l.outskirts = {0.38f, 0.53f, 0.26f, 1};
        l.asphalt = {0.30f, 0.29f, 0.30f, 1};
        l.pavement = {0.74f, 0.70f, 0.64f, 1};
        l.kerb = {0.82f, 0.78f, 0.72f, 1};
        l.plaza = {0.70f, 0.63f, 0.54f, 1};
        l.wall = {0.64f, 0.58f, 0.50f, 1};  // dry stone
        l.wallCap = {0.72f, 0.66f, 0.58f, 1};
        l.rail = {0.76f, 0.78f, 0.80f, 1};
        l.brand = {0.96f, 0.74f, 0.14f, 1};
        l.groundNoise = 0.07f;
    }
    return l;
}

}  // namespace game::citymesh
