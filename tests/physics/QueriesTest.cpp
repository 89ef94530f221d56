/*
 * Exercises the world's raycasts and sphere overlaps: which collider is reported, with what
 * identity, distance and normal, and how layer masks and the trigger setting filter the result.
 * The two table-driven suites place unit boxes whose user handles serve as the expected answers,
 * and vary just the query from case to case. The separate tests build what those scenes lack: a
 * compound body, a ramp, a ray that starts inside a body, and one mesh shared by two bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/StaticMesh.h"
#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

BodyId AddStaticBox(PhysicsWorld& world, glm::vec3 position, int layer, std::uint64_t user, const std::string& tag,
                    bool trigger = false) {
    BodyDesc desc;
    desc.Position = position;
    desc.Layer = layer;
    // The body's handle is the collider's plus 1000, so a hit that mixes the two up is noticed:
    // collider 11 sits on body 1011.
    desc.UserHandle = user + 1000;
    ColliderDesc box = ColliderDesc::Box(glm::vec3(0.5f));
    box.UserHandle = user;
    box.Tag = tag;
    box.IsTrigger = trigger;
    desc.Colliders.push_back(box);
    return world.CreateBody(desc);
}

// Along +z from the origin: a trigger at 2, a box on layer 1 at 5, a box on layer 2 at 10.
class RaycastScene : public ::testing::Test {
protected:
    void SetUp() override {
        // With half extents of 0.5 the faces turned to the origin lie at z = 1.5, 4.5 and 9.5, the
        // distances that the cases below expect.
        AddStaticBox(world, {0.0f, 0.0f, 2.0f}, 0, 7, "Zone", true);
        AddStaticBox(world, {0.0f, 0.0f, 5.0f}, 1, 11, "Near");
        AddStaticBox(world, {0.0f, 0.0f, 10.0f}, 2, 22, "Far");
    }
    PhysicsWorld world;
};

// One query against the shared scene and its expected answer. Distance counts only when User is
// not 0.
struct RayCase {
    std::string Name;
    std::uint32_t Mask;
    TriggerQuery Triggers;
    float MaxDistance;
    std::uint64_t User;  // 0: no hit
    float Distance;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.Name; }

class Raycast : public RaycastScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycast, ReportsTheNearestColliderThatTheMaskAllows) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    // The direction has length 3, yet distances are expected in world units: the box at 5 must
    // give 4.5 and not 1.5, and a limit of 4.4 must fall short of it.
    const bool found = world.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, c.MaxDistance, hit, c.Mask, c.Triggers);

    ASSERT_EQ(found, c.User != 0);
    // A case that expects no hit ends here, as there is no collider to compare.
    if (!found) return;
    EXPECT_EQ(hit.Collider.UserHandle, c.User);
    EXPECT_EQ(hit.Collider.BodyUserHandle, c.User + 1000);
    EXPECT_NEAR(hit.Distance, c.Distance, 1e-3f);
    EXPECT_NEAR(hit.Point.z, c.Distance, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-3f);
    EXPECT_TRUE(world.IsValid(hit.Collider.Collider));
}

// The trigger at 2 stands in front of the boxes, so AllLayers gets 11 only because triggers are
// ignored, and TriggersWhenAsked gets 7 with the same mask. TriggerLayerMaskedOut shows that the
// mask holds for triggers too: they are asked for, but layer 0 is not in the mask, so the ray goes
// on to box 11.
INSTANTIATE_TEST_SUITE_P(
    Masks, Raycast,
    ::testing::Values(RayCase{"AllLayers", kAllLayers, TriggerQuery::Ignore, 100.0f, 11, 4.5f},
                      RayCase{"OnlyFarLayer", LayerBit(2), TriggerQuery::Ignore, 100.0f, 22, 9.5f},
                      RayCase{"NoMatchingLayer", LayerBit(3), TriggerQuery::Ignore, 100.0f, 0, 0.0f},
                      RayCase{"TooShort", kAllLayers, TriggerQuery::Ignore, 4.4f, 0, 0.0f},
                      RayCase{"TriggersWhenAsked", kAllLayers, TriggerQuery::Collide, 100.0f, 7, 1.5f},
                      RayCase{"TriggerLayerMaskedOut", LayerBit(1) | LayerBit(2), TriggerQuery::Collide, 100.0f, 11,
                              4.5f}),
    [](const auto& info) { return info.param.Name; });

TEST_F(RaycastScene, HitReportsTheTag) {
    RaycastHit hit;
    // Coming back from z = 20, the ray meets the far box first, on its face at 10.5, so the normal
    // points along +z.
    ASSERT_TRUE(world.Raycast({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, -1.0f}, 100.0f, hit));
    EXPECT_EQ(hit.Collider.Tag, "Far");
    EXPECT_NEAR(hit.Normal.z, 1.0f, 1e-3f);
}

TEST(Raycast, NamesThePartOfACompoundBodyThatWasHit) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    for (int i = 0; i < 3; ++i) {
        ColliderDesc part = ColliderDesc::Box(glm::vec3(0.5f));
        // The parts stand at x = 0, 3 and 6 with handles 100, 101 and 102. The gaps between them
        // mean that a vertical ray at one of these positions can meet one part only.
        part.LocalPosition = {3.0f * static_cast<float>(i), 0.0f, 0.0f};
        part.UserHandle = 100 + static_cast<std::uint64_t>(i);
        desc.Colliders.push_back(part);
    }
    world.CreateBody(desc);

    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({3.0f * static_cast<float>(i), 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
        EXPECT_EQ(hit.Collider.UserHandle, 100u + static_cast<std::uint64_t>(i));
        // The ray starts at y = 10 and the top faces are at 0.5, which leaves 9.5.
        EXPECT_NEAR(hit.Distance, 9.5f, 1e-3f);
    }
}

TEST(Raycast, HitsATriangleMeshWithItsFaceNormal) {
    PhysicsWorld world;
    // A ramp rising along +z by 1 in 2.
    const std::vector<glm::vec3> vertices = {{-5, 0, 0}, {5, 0, 0}, {-5, 5, 10}, {5, 5, 10}};
    // The order of the indices makes both faces look up. For the first triangle the edges (0, 5,
    // 10) and (10, 0, 0) have the cross product (0, 100, -50), which has the direction of the
    // expected normal (0, 2, -1). Swapping two indices would turn the face over.
    const std::vector<std::uint32_t> indices = {0, 2, 1, 1, 2, 3};
    BodyDesc desc;
    ColliderDesc ramp = ColliderDesc::TriangleMesh(vertices, indices);
    ramp.Tag = "road";
    desc.Colliders.push_back(ramp);
    world.CreateBody(desc);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 4.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    // At z = 4 the ramp is 2 high, so a ray from y = 10 travels 8.
    EXPECT_NEAR(hit.Distance, 8.0f, 1e-3f);
    EXPECT_EQ(hit.Collider.Tag, "road");
    const glm::vec3 expected = glm::normalize(glm::vec3(0.0f, 2.0f, -1.0f));
    EXPECT_GT(glm::dot(hit.Normal, expected), 0.9999f);
}

// A ray that starts inside a moving body looks past it (traffic checks its own line of sight
// from where a car may stand); from outside, the same body is hit on its face.
TEST(Raycast, FromInsideAMovingBodyItSeesWhatLiesBeyond) {
    PhysicsWorld world;
    BodyDesc car = physics_test::DynamicBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f});
    car.UseGravity = false;
    const BodyId body = world.CreateBody(car);
    BodyDesc wall;
    wall.Position = {0.0f, 0.0f, 10.0f};
    wall.Colliders.push_back(ColliderDesc::Box({5.0f, 5.0f, 0.5f}));
    const BodyId wallId = world.CreateBody(wall);
    RaycastHit hit;
    // The start lies inside the body, which reaches from z = -2 to 2. The answer must be the wall,
    // whose near face is at 9.5.
    ASSERT_TRUE(world.Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f, hit));
    EXPECT_EQ(hit.Collider.Body, wallId);
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-3f);
    // From z = -10 the same line meets the body's rear face at -2, after 8 units.
    ASSERT_TRUE(world.Raycast({0.0f, 0.5f, -10.0f}, {0.0f, 0.0f, 1.0f}, 50.0f, hit));
    EXPECT_EQ(hit.Collider.Body, body);
    EXPECT_NEAR(hit.Distance, 8.0f, 1e-3f);
}

// One prepared mesh behind several bodies (made off the main thread in a city build), and
// bad triangles left out of it rather than poisoning the search tree.
TEST(Raycast, APreparedMeshServesEveryBodyItIsGivenTo) {
    PhysicsWorld world;
    std::size_t dropped = 0;
    const auto mesh = StaticMesh::Make({{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}},
                                       {0, 2, 1, 1, 2, 3, 0, 1, 9, 2, 3}, &dropped);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(dropped, 2u);  // one index out of range, one incomplete triple
    EXPECT_EQ(mesh->TriangleCount(), 2u);
    // When no usable triangle is left, the result is null and not an empty mesh, so a caller has
    // to check the pointer before giving it to a collider.
    EXPECT_EQ(StaticMesh::Make({{0, 0, 0}}, {0, 0, 7}), nullptr);
    for (const float x : {0.0f, 20.0f}) {
        BodyDesc desc;
        desc.Position = {x, 1.0f, 0.0f};
        // Both bodies get the same mesh pointer, and the mesh's vertices stay in local space. Each
        // body's own position moves them, so the surface lies at y = 1 around x = 0 and around x =
        // 20.
        desc.Colliders.push_back(ColliderDesc::TriangleMesh(mesh));
        world.CreateBody(desc);
    }
    for (const float x : {0.0f, 20.0f}) {
        RaycastHit hit;
        // The offset of 1 in x and z keeps the ray off the diagonal that the two triangles share.
        ASSERT_TRUE(world.Raycast({x + 1.0f, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
        EXPECT_NEAR(hit.Distance, 9.0f, 1e-3f);
    }
}

// One sphere query and the collider handles it must return. Users has to be in ascending order,
// because the test sorts what it finds before comparing.
struct OverlapCase {
    std::string Name;
    glm::vec3 Center;
    float Radius;
    std::uint32_t Mask;
    TriggerQuery Triggers;
    std::vector<std::uint64_t> Users;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.Name; }

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, FindsEachOverlappingColliderOnce) {
    PhysicsWorld world;
    AddStaticBox(world, {0.0f, 0.0f, 0.0f}, 0, 1, "a");
    AddStaticBox(world, {3.0f, 0.0f, 0.0f}, 1, 2, "b");
    AddStaticBox(world, {-3.0f, 0.0f, 0.0f}, 0, 3, "zone", true);
    BodyDesc pair = DynamicBox({0.0f, 0.0f, 3.0f});  // two boxes on one body
    pair.UseGravity = false;
    pair.Colliders[0].UserHandle = 4;
    ColliderDesc second = ColliderDesc::Box(glm::vec3(0.5f));
    // The offset is local to the body at z = 3, so the second box is centred on z = 4 and touches
    // the first at 3.5.
    second.LocalPosition = {0.0f, 0.0f, 1.0f};
    second.UserHandle = 5;
    pair.Colliders.push_back(second);
    world.CreateBody(pair);

    const OverlapCase& c = GetParam();
    std::vector<std::uint64_t> users;
    for (const ColliderInfo& info : world.OverlapSphere(c.Center, c.Radius, c.Mask, c.Triggers))
        users.push_back(info.UserHandle);
    // Sorting makes the test independent of the order of the results but keeps duplicates, so a
    // collider that is reported twice makes the comparison fail.
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, c.Users);
}

// The box at the origin has its top at 0.5. A sphere of radius 1 centred at 1.6 reaches down to
// 0.6 and misses it, while one at 1.4 reaches 0.4 and overlaps. In OnePartOfACompound the sphere
// reaches back to z = 4, inside the second box but short of the first, which ends at 3.5. The
// handle list must therefore name single colliders, not whole bodies.
INSTANTIATE_TEST_SUITE_P(
    Spheres, Overlap,
    ::testing::Values(OverlapCase{"Nothing", {0, 10, 0}, 1.0f, kAllLayers, TriggerQuery::Ignore, {}},
                      OverlapCase{"JustShortOfTheBox", {0, 1.6f, 0}, 1.0f, kAllLayers, TriggerQuery::Ignore, {}},
                      OverlapCase{"OneBox", {0, 1.4f, 0}, 1.0f, kAllLayers, TriggerQuery::Ignore, {1}},
                      OverlapCase{"AllSolid", {0, 0, 0}, 4.0f, kAllLayers, TriggerQuery::Ignore, {1, 2, 4, 5}},
                      OverlapCase{"WithTriggers", {0, 0, 0}, 4.0f, kAllLayers, TriggerQuery::Collide, {1, 2, 3, 4, 5}},
                      OverlapCase{"LayerOneOnly", {0, 0, 0}, 4.0f, LayerBit(1), TriggerQuery::Collide, {2}},
                      OverlapCase{"OnePartOfACompound", {0, 0, 5.0f}, 1.0f, kAllLayers, TriggerQuery::Ignore, {5}}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
