/*
 * Checks generated geometry by its properties rather than by stored vertex lists. One
 * parameterised test runs over a table of shapes and compares counts, bounds, normal lengths,
 * winding and, where asked, closedness. Separate tests cover the car model's fit to its
 * dimensions, the builder's winding repair, and how meshes are merged and validated. Validation
 * comes before the code that follows indices into the vertex arrays, because a bad index would
 * otherwise read out of range.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CarModel.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Shapes.h"

namespace {

using render::MeshData;

struct ShapeCase {
    std::string name;
    std::function<MeshData()> build;
    size_t vertices;   // 0: not checked
    size_t triangles;  // 0: not checked
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    bool closed;       // every edge shared by exactly two triangles
};

// GoogleTest uses this operator to print the parameter when a case fails; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.name; }

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Each undirected edge of a closed surface is used once in each direction.
bool IsClosedAndConsistent(const MeshData& mesh) {
    // Counts how often an edge is walked from its first to its second corner. Two neighbours that
    // wind alike walk their shared edge in opposite directions, so both entries must exist with a
    // count of one. A hole leaves an entry without its reverse, and a flipped triangle raises a
    // count to two.
    std::map<std::pair<uint64_t, uint64_t>, int> directed;
    // Vertices are duplicated per face in flat meshes, so compare positions, not indices.
    const auto key = [&](uint32_t i) {
        // Rounding to 1/10000 unit makes corners equal despite small float differences. An axis
        // keeps 21 bits in two's complement, so coordinates must stay within about 104.8 units of
        // zero or distant points would share a key. For example, -1.0 becomes -10000, stored as
        // 2087152.
        const glm::vec3 p = glm::round(mesh.positions[i] * 1e4f);
        return (static_cast<uint64_t>(static_cast<int64_t>(p.x) & 0x1FFFFF) << 42) |
               (static_cast<uint64_t>(static_cast<int64_t>(p.y) & 0x1FFFFF) << 21) |
               static_cast<uint64_t>(static_cast<int64_t>(p.z) & 0x1FFFFF);
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const uint64_t a = key(mesh.indices[t + e]);
            const uint64_t b = key(mesh.indices[t + (e + 1) % 3]);
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1) {
            return false;
        }
    }
    return true;
}

TEST_P(ShapeTest, IsWellFormed) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = c.build();
    std::string reason;
    // Fatal on purpose: the loops below use the indices without checking them.
    ASSERT_TRUE(mesh.Validate(&reason)) << reason;
    ASSERT_GT(mesh.TriangleCount(), 0u);
    if (c.vertices != 0) {
        EXPECT_EQ(mesh.VertexCount(), c.vertices);
    }
    if (c.triangles != 0) {
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mesh.bounds.min[a], c.boundsMin[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(mesh.bounds.max[a], c.boundsMax[a], 1e-4f) << "axis " << a;
    }
    for (const auto& n : mesh.normals) {
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    // Every triangle winds so that its geometric normal agrees with its vertex normals.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3& cc = mesh.positions[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, cc - a);
        // A triangle without area has no direction, so the facing test after this would mean
        // nothing for it.
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // On smooth shapes a single vertex normal may lean well away from the face. The sum gives
        // their average direction, and since only the sign of the dot product counts, it needs no
        // normalising.
        const glm::vec3 vertexNormals =
            mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] + mesh.normals[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(face, vertexNormals), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
    if (c.closed) {
        EXPECT_TRUE(IsClosedAndConsistent(mesh));
    }
}

using render::shapes::Arrow;
using render::shapes::BevelledBox;
using render::shapes::Box;
using render::shapes::Cylinder;
using render::shapes::Plane;
using render::shapes::Ring;
using render::shapes::Sphere;
using render::shapes::Wheel;

// The counts are written as sums that show the construction. The bevelled box has 6 faces and 12
// edges as quads plus 8 corner triangles: 24 + 48 + 24 = 96 vertices and 12 + 24 + 8 = 44
// triangles. A plane of 4 by 2 cells has 5 * 3 = 15 vertices. A smooth cylinder shares 16 side
// vertices, a flat one needs 4 for each of its 8 sides. The clamped case asks for a bevel larger
// than the box and checks that the bounds stay put. The names become test name suffixes, so they
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box", [] { return Box({2, 4, 6}); }, 24, 12, {-1, -2, -3}, {1, 2, 3}, true},
        ShapeCase{"BevelledBox", [] { return BevelledBox({2, 4, 6}, 0.25f); }, 6 * 4 + 12 * 4 + 8 * 3,
                  6 * 2 + 12 * 2 + 8, {-1, -2, -3}, {1, 2, 3}, true},
        ShapeCase{"BevelledBoxBevelClamped", [] { return BevelledBox({1, 1, 1}, 5.0f); }, 0, 0, {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f}, false},
        ShapeCase{"CylinderSmooth", [] { return Cylinder(1.0f, 2.0f, 8, true); }, 8 + 8 + 16, 6 + 6 + 16, {-1, -1, -1},
                  {1, 1, 1}, true},
        ShapeCase{"CylinderFlat", [] { return Cylinder(1.0f, 2.0f, 8, false); }, 8 + 8 + 32, 6 + 6 + 16,
                  {-1, -1, -1}, {1, 1, 1}, true},
        ShapeCase{"PlaneDivided", [] { return Plane(4.0f, 2.0f, 4, 2); }, 15, 16, {-2, 0, -1}, {2, 0, 1}, false},
        ShapeCase{"Sphere", [] { return Sphere(2.0f, 6, 8); }, 2 + 5 * 8, 2 * 8 + 4 * 8 * 2, {-2, -2, -2}, {2, 2, 2},
                  true},
        ShapeCase{"Ring", [] { return Ring(1.0f, 2.0f, 0.5f, 12); }, 12 * 16, 12 * 8, {-2, 0, -2}, {2, 0.5f, 2},
                  true},
        ShapeCase{"Arrow", [] { return Arrow(2.0f, 1.0f, 0.2f); }, 0, 2 * 3 + 7 * 2, {-0.5f, 0, -1},
                  {0.5f, 0.2f, 1}, false},
        ShapeCase{"Wheel", [] { return Wheel(0.5f, 0.2f, 12); }, 0, 0, {-0.1f, -0.5f, -0.5f}, {0.1f, 0.5f, 0.5f},
                  false}),
    [](const auto& info) { return info.param.name; });

TEST(CarModel, PartsAreWellFormedAndFitTheShape) {
    const render::CarShape shape;
    const render::CarModelData car = render::BuildCarModel(shape);
    for (const MeshData* part : {&car.body, &car.trim, &car.wheel}) {
        std::string reason;
        ASSERT_TRUE(part->Validate(&reason)) << reason;
        for (size_t t = 0; t < part->indices.size(); t += 3) {
            const glm::vec3& a = part->positions[part->indices[t]];
            const glm::vec3 face = glm::cross(part->positions[part->indices[t + 1]] - a,
                                              part->positions[part->indices[t + 2]] - a);
            EXPECT_GT(glm::dot(face, part->normals[part->indices[t]]), 0.0f);
        }
    }
    EXPECT_FALSE(car.body.HasColors()) << "the body must take the paint colour untouched";
    EXPECT_TRUE(car.trim.HasColors());
    EXPECT_NEAR(car.body.bounds.Size().z, shape.length, 1e-3f);
    EXPECT_NEAR(car.body.bounds.Size().x, shape.width, 1e-3f);
    EXPECT_NEAR(car.body.bounds.max.y, shape.height, 1e-3f);
    EXPECT_NEAR(car.body.bounds.min.y, shape.groundClearance, 1e-3f);
    // Wheels stand on the ground under the arches, inside the body's width.
    for (const glm::vec3& c : car.wheelCenters) {
        // A centre one radius above y = 0 puts the tyre's lowest point exactly on the ground.
        EXPECT_FLOAT_EQ(c.y, shape.wheelRadius);
        EXPECT_LE(std::abs(c.x) + shape.wheelWidth * 0.5f, shape.width * 0.5f);
        EXPECT_FLOAT_EQ(std::abs(c.z), shape.wheelbase * 0.5f);
    }
    // No part of the body may sit inside a wheel: check body vertices against each tyre.
    for (const glm::vec3& p : car.body.positions) {
        for (const glm::vec3& c : car.wheelCenters) {
            // Only vertices within the tyre's width can be inside it; those further in or out
            // along the axle are skipped.
            if (std::abs(p.x - c.x) > shape.wheelWidth * 0.5f) {
                continue;
            }
            // The axle runs along x, so the distance from it is measured in the y-z plane alone.
            const float d = glm::length(glm::vec2(p.y - c.y, p.z - c.z));
            EXPECT_GE(d, shape.wheelRadius - 1e-3f) << "body vertex inside a wheel at " << p.y << "," << p.z;
        }
    }
}

TEST(MeshBuilder, FixesWindingToFaceOutwardAndSkipsDegenerateFaces) {
    render::MeshBuilder builder;
    // Given in either order, the face ends up facing +Y.
    builder.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0});
    // This order already faces up: (0,0,1) x (1,0,1) = (0,1,0). The quad above gives (1,0,0) x
    // (1,0,1) = (0,-1,0), so the builder has to turn it round.
    builder.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0});
    builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0});  // collinear
    const MeshData mesh = builder.Build();
    // Two quads make two triangles each; the collinear one must add nothing.
    ASSERT_EQ(mesh.TriangleCount(), 4u);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3 face =
            glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
        EXPECT_GT(face.y, 0.0f);
    }
    EXPECT_FALSE(mesh.HasColors());
}

TEST(MeshData, AppendTransformsNormalsAndKeepsMirroredFacesOutward) {
    MeshData merged = Plane(1.0f, 1.0f);
    // Mirrored in Y and stretched: the normal must still point away from the surface (down).
    merged.Append(Plane(1.0f, 1.0f), glm::scale(glm::translate(glm::mat4(1.0f), {0, -1, 0}), {3, -1, 1}));
    // The box is appended last to show that a plain append still works after a transformed one;
    // its lowest point is -0.5, so it does not hide the plane's bounds checked below.
    merged.Append(Box({1, 1, 1}));
    std::string reason;
    ASSERT_TRUE(merged.Validate(&reason)) << reason;
    EXPECT_EQ(merged.VertexCount(), 4u + 4u + 24u);
    // Vertices 0 to 3 belong to the first plane, so 4 is the first one of the mirrored plane.
    EXPECT_NEAR(merged.normals[4].y, -1.0f, 1e-5f);
    // The first plane uses indices 0 to 5. Mirroring one axis reverses the winding, so the indices
    // from 6 on must have been reordered for the face to agree with its normal.
    const glm::vec3& a = merged.positions[merged.indices[6]];
    const glm::vec3 face =
        glm::cross(merged.positions[merged.indices[7]] - a, merged.positions[merged.indices[8]] - a);
    EXPECT_LT(face.y, 0.0f);
    // Half of the unit width times the stretch of 3 gives -1.5.
    EXPECT_NEAR(merged.bounds.min.x, -1.5f, 1e-5f);
    EXPECT_NEAR(merged.bounds.min.y, -1.0f, 1e-5f);
}

TEST(MeshData, ValidateNamesTheFault) {
    MeshData mesh = Box({1, 1, 1});
    // A box has 24 vertices, so 1000 is out of range. Three indices are added to keep the count a
    // multiple of three, which leaves the range as the only fault.
    mesh.indices.push_back(1000);
    mesh.indices.push_back(0);
    mesh.indices.push_back(1);
    std::string reason;
    EXPECT_FALSE(mesh.Validate(&reason));
    EXPECT_NE(reason.find("index"), std::string::npos);
    // Starting from a fresh box removes the bad index, so the second reason can only come from
    // having 3 colours for 24 vertices.
    mesh = Box({1, 1, 1});
    mesh.colors.resize(3);
    EXPECT_FALSE(mesh.Validate(&reason));
    EXPECT_NE(reason.find("colour"), std::string::npos);
}

}  // namespace
