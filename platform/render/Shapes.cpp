/*
 * Generates simple meshes from a few measurements, each in a MeshBuilder local to the call, so
 * calls share no state. Flat pieces are handed over as polygons, quads or triangles with the
 * direction they should face. Smooth or gridded surfaces (the cylinder's side, the plane, the
 * sphere) instead add shared vertices and write the triangle order by hand, so the index
 * arithmetic there must match the order in which the vertices were added. Counts of segments,
 * rings and divisions are raised to the lowest value that still gives a surface.
 */
#include "platform/render/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/MeshBuilder.h"

namespace render::shapes {
namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

glm::vec3 Axis(int axis, float value) {
    glm::vec3 v(0.0f);
    v[axis] = value;
    return v;
}

// The index is not wrapped: index == segments gives the full turn, which meets index 0 up to float
// rounding. Index 1 of 4 gives about (0, 1). Callers must keep segments above 0, as it is the
// divisor.
glm::vec2 OnCircle(int index, int segments) {
    const float angle = Tau * static_cast<float>(index) / static_cast<float>(segments);
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

// With a bevel of 0 the inner box equals the outer one, and BevelledBox returns after the six
// faces.
MeshData Box(const glm::vec3& size) { return BevelledBox(size, 0.0f); }

// Builds 6 faces, 12 edge strips and 8 corner triangles from points that are pulled in by the
// bevel on some axes. For size (4, 2, 2) and bevel 0.5, h is (2, 1, 1) and inner is (1.5, 0.5,
// 0.5), so the +X face lies at x = 2 and spans y and z from -0.5 to 0.5.
MeshData BevelledBox(const glm::vec3& size, float bevel) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // A larger bevel would make inner negative and turn the faces inside out. For size (4, 2, 2) a
    // bevel of 5 becomes 1.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 inner = h - glm::vec3(b);
    MeshBuilder builder;

    // A point on the surface: the axes in `full` reach out to the box face, the others stay
    // on the inner box. Signs pick the octant.
    const auto point = [&](const glm::vec3& sign, const glm::bvec3& full) {
        glm::vec3 p;
        for (int a = 0; a < 3; ++a) {
            p[a] = sign[a] * (full[a] ? h[a] : inner[a]);
        }
        return p;
    };

    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes, taken in cyclic order: for Y (1) they are Z (2) and X (0).
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float s : {-1.0f, 1.0f}) {
            glm::bvec3 full(false);
            full[axis] = true;
            std::array<glm::vec3, 4> corners;
            // Walks round the square, so neighbouring corners are joined and the outline does not
            // cross itself.
            const std::array<glm::vec2, 4> around{glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 sign(0.0f);
                sign[axis] = s;
                sign[u] = around[i].x;
                sign[v] = around[i].y;
                corners[i] = point(sign, full);
            }
            // The corner order is the same on both sides of the box; only the direction passed
            // tells the two faces apart.
            builder.AddPolygon(corners, Axis(axis, s));
        }
    }
    // Without a bevel the strips and corner triangles would have no area.
    if (b <= 0.0f) {
        return builder.Build();
    }
    // Edges: between the faces of axes a and c, along the free axis f.
    for (int f = 0; f < 3; ++f) {
        const int a = (f + 1) % 3;
        const int c = (f + 2) % 3;
        for (const float sa : {-1.0f, 1.0f}) {
            for (const float sc : {-1.0f, 1.0f}) {
                // onA gives a point on the face of axis a, pulled in along c; onC the reverse.
                // These are the very points the faces use as corners, so the strip meets both
                // faces without a gap.
                glm::bvec3 onA(false);
                onA[a] = true;
                glm::bvec3 onC(false);
                onC[c] = true;
                const auto signed3 = [&](float sf) {
                    glm::vec3 sign(0.0f);
                    sign[a] = sa;
                    sign[c] = sc;
                    sign[f] = sf;
                    return sign;
                };
                // Out along f on the one face and back along f on the other, which keeps the four
                // points in outline order.
                const std::array<glm::vec3, 4> corners{point(signed3(-1), onA), point(signed3(1), onA),
                                                       point(signed3(1), onC), point(signed3(-1), onC)};
                builder.AddPolygon(corners, Axis(a, sa) + Axis(c, sc));
            }
        }
    }
    // Corners: one triangle per octant.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const glm::vec3 sign(sx, sy, sz);
                // The three points are the nearest corners of the X, Y and Z faces in this octant,
                // and the sign vector is the diagonal pointing out of it.
                builder.AddTriangle(point(sign, {true, false, false}), point(sign, {false, true, false}),
                                    point(sign, {false, false, true}), sign);
            }
        }
    }
    return builder.Build();
}

// Caps are polygons. The side is either separate flat quads or one strip with shared radial
// normals. Entry i of top stands straight above entry i of bottom, which both kinds of side rely
// on.
MeshData Cylinder(float radius, float height, int segments, bool smoothSides) {
    // Fewer than three points enclose no area, and 0 would divide by zero in OnCircle.
    segments = std::max(segments, 3);
    const float halfHeight = height * 0.5f;
    MeshBuilder builder;
    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 c = OnCircle(i, segments) * radius;
        top.emplace_back(c.x, halfHeight, c.y);
        bottom.emplace_back(c.x, -halfHeight, c.y);
    }
    builder.AddPolygon(top, glm::vec3(0, 1, 0));
    builder.AddPolygon(bottom, glm::vec3(0, -1, 0));
    if (!smoothSides) {
        for (int i = 0; i < segments; ++i) {
            const int j = (i + 1) % segments;
            // The middle of the top edge, lowered to the axis height 0, leaves a horizontal vector
            // from the axis through the middle of this side.
            const glm::vec3 outward = (top[i] + top[j]) * 0.5f - glm::vec3(0, halfHeight, 0);
            builder.AddQuad(bottom[i], bottom[j], top[j], top[i], outward);
        }
        return builder.Build();
    }
    // The caps have already added vertices, so the side's indices must start after them. The side
    // has vertices of its own because the caps' normals point up and down.
    const uint32_t first = static_cast<uint32_t>(builder.VertexCount());
    for (int i = 0; i < segments; ++i) {
        // Left unscaled by the radius, so that the normal has length 1.
        const glm::vec2 c = OnCircle(i, segments);
        const glm::vec3 normal(c.x, 0.0f, c.y);
        builder.AddVertex(bottom[i], normal);
        builder.AddVertex(top[i], normal);
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom, top, so pair i starts at first + 2 * i. With 8 segments the
        // last pair starts at first + 14, and the modulo joins it to the pair at first.
        const uint32_t b0 = first + 2 * static_cast<uint32_t>(i);
        const uint32_t t0 = b0 + 1;
        const uint32_t b1 = first + 2 * static_cast<uint32_t>((i + 1) % segments);
        const uint32_t t1 = b1 + 1;
        // Angle grows from +X towards +Z; this order faces outwards.
        builder.AddIndices(b0, t0, t1);
        builder.AddIndices(b0, t1, b1);
    }
    return builder.Build();
}

// Vertices are shared between squares, one more per direction than there are divisions: 2 by 1
// divisions give 3 * 2 = 6 vertices and 4 triangles.
MeshData Plane(float width, float depth, int divisionsX, int divisionsZ) {
    divisionsX = std::max(divisionsX, 1);
    divisionsZ = std::max(divisionsZ, 1);
    MeshBuilder builder;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int z = 0; z <= divisionsZ; ++z) {
        for (int x = 0; x <= divisionsX; ++x) {
            // The fraction runs from 0 to 1 and is shifted to centre the plane: width 10 with 4
            // divisions gives -5, -2.5, 0, 2.5 and 5.
            const float px = (static_cast<float>(x) / static_cast<float>(divisionsX) - 0.5f) * width;
            const float pz = (static_cast<float>(z) / static_cast<float>(divisionsZ) - 0.5f) * depth;
            builder.AddVertex(glm::vec3(px, 0.0f, pz), up);
        }
    }
    // Must follow the order of the loop above, row by row along X. With divisionsX = 2, index(1,
    // 1) is 1 * 3 + 1 = 4.
    const auto index = [divisionsX](int x, int z) { return static_cast<uint32_t>(z * (divisionsX + 1) + x); };
    for (int z = 0; z < divisionsZ; ++z) {
        for (int x = 0; x < divisionsX; ++x) {
            // cross(+Z, +X) = +Y
            builder.AddIndices(index(x, z), index(x, z + 1), index(x + 1, z + 1));
            builder.AddIndices(index(x, z), index(x + 1, z + 1), index(x + 1, z));
        }
    }
    return builder.Build();
}

// Rings counts the bands from pole to pole, so there are rings - 1 circles of vertices between two
// single pole vertices. 4 rings and 8 segments give 2 + 3 * 8 = 26 vertices.
MeshData Sphere(float radius, int rings, int segments) {
    // Two bands leave one circle for both pole fans to share. With fewer there would be no circle,
    // and at(rings - 1, s) would point at nothing.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    MeshBuilder builder;
    // Added first, so it is vertex 0 and the circles start at 1, which is the 1u in the index
    // function below.
    const uint32_t topPole = builder.AddVertex(glm::vec3(0, radius, 0), glm::vec3(0, 1, 0));
    for (int r = 1; r < rings; ++r) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const glm::vec2 c = OnCircle(s, segments) * std::sin(polar);
            const glm::vec3 n(c.x, std::cos(polar), c.y);
            builder.AddVertex(n * radius, n);
        }
    }
    const uint32_t bottomPole = builder.AddVertex(glm::vec3(0, -radius, 0), glm::vec3(0, -1, 0));
    const auto at = [segments](int ring, int s) {
        // Wraps s so the last segment closes on the first: with 8 segments, at(2, 8) is 1 + 8 + 0
        // = 9.
        return 1u + static_cast<uint32_t>((ring - 1) * segments + (s % segments));
    };
    for (int s = 0; s < segments; ++s) {
        // The two fans run in opposite directions round their circle, since cross(+Z, +X) is +Y
        // for the top and cross(+X, +Z) is -Y for the bottom.
        builder.AddIndices(topPole, at(1, s + 1), at(1, s));
        builder.AddIndices(bottomPole, at(rings - 1, s), at(rings - 1, s + 1));
    }
    // Joins each circle to the one below it; with two rings there is one circle and this loop does
    // not run.
    for (int r = 1; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            builder.AddIndices(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            builder.AddIndices(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    }
    return builder.Build();
}

// Each segment is a closed slice of four flat quads: top, bottom, outer wall and inner wall. The
// underside lies at y = 0 and the top at y = height, so the ring is not centred vertically.
MeshData Ring(float innerRadius, float outerRadius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder builder;
    const glm::vec3 up(0, 1, 0);
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 c0 = OnCircle(i, segments);
        const glm::vec2 c1 = OnCircle(i + 1, segments);
        const glm::vec3 i0(c0.x * innerRadius, 0, c0.y * innerRadius);
        const glm::vec3 i1(c1.x * innerRadius, 0, c1.y * innerRadius);
        const glm::vec3 o0(c0.x * outerRadius, 0, c0.y * outerRadius);
        const glm::vec3 o1(c1.x * outerRadius, 0, c1.y * outerRadius);
        const glm::vec3 h = up * height;
        // The mean of the two directions points through the middle of the segment. The outer wall
        // faces along it, the inner wall against it, towards the axis.
        const glm::vec3 radial = glm::vec3((c0.x + c1.x) * 0.5f, 0, (c0.y + c1.y) * 0.5f);
        builder.AddQuad(i0 + h, o0 + h, o1 + h, i1 + h, up);
        builder.AddQuad(i0, o0, o1, i1, -up);
        builder.AddQuad(o0, o1, o1 + h, o0 + h, radial);
        builder.AddQuad(i0, i1, i1 + h, i0 + h, -radial);
    }
    return builder.Build();
}

// The head takes 45% of the length and the shaft 42% of the width. Length 4 and width 2 give a
// shaft from z = -2 to 0.2, 0.42 to either side, and a head from there to the tip at z = 2.
MeshData Arrow(float length, float width, float thickness) {
    const float halfLength = length * 0.5f;
    const float halfWidth = width * 0.5f;
    const float shaftHalf = halfWidth * 0.42f;
    const float headBase = halfLength - length * 0.45f;
    // Outline, anticlockwise seen from above.
    const std::array<glm::vec2, 7> outline{glm::vec2(-shaftHalf, -halfLength), glm::vec2(shaftHalf, -halfLength),
                                           glm::vec2(shaftHalf, headBase),     glm::vec2(halfWidth, headBase),
                                           glm::vec2(0.0f, halfLength),        glm::vec2(-halfWidth, headBase),
                                           glm::vec2(-shaftHalf, headBase)};
    MeshBuilder builder;
    const glm::vec3 up(0, 1, 0);
    for (const float y : {0.0f, thickness}) {
        // Tells the top from the underside by height, so it counts on a thickness above 0.
        const glm::vec3 facing = y > 0.0f ? up : -up;
        const auto p = [&](int i) { return glm::vec3(outline[i].x, y, outline[i].y); };
        // The outline is concave at points 2 and 6, so it is split into a rectangle for the shaft
        // and a triangle for the head.
        builder.AddQuad(p(0), p(1), p(2), p(6), facing);
        builder.AddTriangle(p(3), p(4), p(5), facing);
    }
    // One wall per outline edge, the modulo closing the last onto the first. The back edge from
    // point 0 to 1 runs along +X, and its outward vector points to -Z.
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        const glm::vec2 edge = b - a;
        const glm::vec3 outward(edge.y, 0.0f, -edge.x);  // right of the edge when walking anticlockwise
        builder.AddQuad(glm::vec3(a.x, 0, a.y), glm::vec3(b.x, 0, b.y), glm::vec3(b.x, thickness, b.y),
                        glm::vec3(a.x, thickness, a.y), outward);
    }
    return builder.Build();
}

MeshData Wheel(float radius, float width, int segments, const glm::vec4& tyreColor, const glm::vec4& rimColor) {
    segments = std::max(segments, 3);
    const float halfWidth = width * 0.5f;
    const float rimRadius = radius * 0.62f;
    MeshBuilder builder;
    const auto ring = [&](float x, float r) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 c = OnCircle(i, segments) * r;
            // The circle lies in the YZ plane, so the axle runs along X.
            points.emplace_back(x, c.x, c.y);
        }
        return points;
    };
    builder.SetColor(tyreColor);
    const auto outerLeft = ring(-halfWidth, radius);
    const auto outerRight = ring(halfWidth, radius);
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        // The sum of the two points, with X dropped, points from the axle through the middle of
        // this piece of tread.
        const glm::vec3 outward = glm::vec3(0, outerLeft[i].y + outerLeft[j].y, outerLeft[i].z + outerLeft[j].z);
        builder.AddQuad(outerLeft[i], outerLeft[j], outerRight[j], outerRight[i], outward);
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        const auto outer = ring(x, radius);
        const auto inner = ring(x, rimRadius);
        // Set again for each side, because the first side leaves the rim colour in the builder.
        builder.SetColor(tyreColor);
        for (int i = 0; i < segments; ++i) {
            const int j = (i + 1) % segments;
            // The tyre wall is a band from 62% of the radius outwards; the rim disc reuses the
            // same inner points, so the two meet exactly.
            builder.AddQuad(inner[i], outer[i], outer[j], inner[j], glm::vec3(side, 0, 0));
        }
        builder.SetColor(rimColor);
        builder.AddPolygon(inner, glm::vec3(side, 0, 0));
    }
    return builder.Build();
}

}  // namespace render::shapes
