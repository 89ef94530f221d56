/*
 * Checks rigid bodies in the physics world through its public calls: resting on flat and mesh
 * ground, force modes, centre of mass, layer filtering, kinematic motion and the lifetime of ids.
 * Each test builds its own world, so no state passes from one to the next. The usual path is to
 * fill a BodyDesc, create the body, step the world, and compare the pose or velocity with a value
 * worked out by hand. Parameterised suites run one test body over a table of named cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

struct RestCase {
    std::string Name;
    ColliderDesc Shape;
    // Height of the body's origin at rest, which is the shape's half extent or radius in the
    // vertical direction: 0.1 for the flat box, and the radius 0.3 for the lying capsule.
    float RestHeight;
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.Name; }

class RestingHeight : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestingHeight, DroppedShapeComesToRestOnTheGround) {
    PhysicsWorld world;
    AddGround(world);
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    desc.Position = {0.0f, 3.0f, 0.0f};
    desc.Colliders.push_back(GetParam().Shape);
    const BodyId body = world.CreateBody(desc);

    Simulate(world, 4.0f);

    EXPECT_NEAR(world.GetPosition(body).y, GetParam().RestHeight, 0.01f);
    EXPECT_NEAR(world.GetPosition(body).x, 0.0f, 0.01f);
    // A body passing through the right height while still bouncing or sinking would fail here.
    EXPECT_LT(glm::length(world.GetVelocity(body)), 0.01f);
}

// The final lambda builds the test names from Name, so each name must be unique within the suite
// and use only characters that GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Shapes, RestingHeight,
                         ::testing::Values(RestCase{"Box", ColliderDesc::Box({0.5f, 0.5f, 0.5f}), 0.5f},
                                           RestCase{"FlatBox", ColliderDesc::Box({1.0f, 0.1f, 0.6f}), 0.1f},
                                           RestCase{"Sphere", ColliderDesc::Sphere(0.4f), 0.4f},
                                           RestCase{"LyingCapsule", ColliderDesc::Capsule(0.3f, 2.0f, Axis::Z), 0.3f}),
                         [](const auto& info) { return info.param.Name; });

// A city-like ground: a flat grid of triangles with no thickness.
BodyId AddMeshGround(PhysicsWorld& world, float size, int cells) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    // The grid is centred on the origin. A size of 40 with 8 cells gives a step of 5, 9 x 9 = 81
    // vertices and 2 x 64 = 128 triangles.
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) vertices.emplace_back(-size / 2 + x * step, 0.0f, -size / 2 + z * step);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices are stored row by row along x, so i + 1 is the neighbour towards +x and i +
            // row the neighbour towards +z.
            const std::uint32_t i = static_cast<std::uint32_t>(z * (cells + 1) + x);
            const std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
            // Both triangles run from +z towards +x, so by the right-hand rule their normals point
            // up. Changing the index order would turn the faces over.
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    BodyDesc desc;
    desc.Colliders.push_back(ColliderDesc::TriangleMesh(vertices, indices));
    return world.CreateBody(desc);
}

// At 60 metres per second a small sphere, 0.4 m across, can be wholly above the ground in one step
// and wholly below it in the next. The varied start heights shift where the steps fall relative to
// the surface, so a lucky phase cannot hide a miss.
struct FallCase {
    std::string Name;
    ColliderDesc Shape;
    float StartHeight;  // different fractions of the 1 m travelled per step
    float RestHeight;
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.Name; }

class MeshGround : public ::testing::TestWithParam<FallCase> {};

TEST_P(MeshGround, HoldsABodyArrivingAtSixtyMetresPerSecond) {
    PhysicsWorld world;
    AddMeshGround(world, 40.0f, 8);
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    desc.Position = {0.3f, GetParam().StartHeight, -0.7f};
    desc.LinearVelocity = {0.0f, -60.0f, 0.0f};
    desc.Colliders.push_back(GetParam().Shape);
    const BodyId body = world.CreateBody(desc);

    // Starts far above any real height so that the first sample replaces it. Sampling during the
    // run also catches a body that dips below the ground and is pushed back up, which the final
    // height would not show.
    float lowest = 1e9f;
    Simulate(world, 3.0f, [&] { lowest = std::min(lowest, world.GetPosition(body).y); });

    EXPECT_GT(lowest, 0.0f);
    EXPECT_NEAR(world.GetPosition(body).y, GetParam().RestHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Phases, MeshGround,
                         ::testing::Values(FallCase{"Box0", ColliderDesc::Box(glm::vec3(0.5f)), 10.0f, 0.5f},
                                           FallCase{"Box3", ColliderDesc::Box(glm::vec3(0.5f)), 10.3f, 0.5f},
                                           FallCase{"Box6", ColliderDesc::Box(glm::vec3(0.5f)), 10.6f, 0.5f},
                                           FallCase{"Box9", ColliderDesc::Box(glm::vec3(0.5f)), 10.9f, 0.5f},
                                           FallCase{"SmallSphere2", ColliderDesc::Sphere(0.2f), 10.2f, 0.2f},
                                           FallCase{"SmallSphere7", ColliderDesc::Sphere(0.2f), 10.7f, 0.2f}),
                         [](const auto& info) { return info.param.Name; });

struct ForceCase {
    std::string Name;
    // Holds the call under test, so each mode can be a row of the table while the setup and the
    // checks are shared.
    std::function<void(PhysicsWorld&, BodyId)> Apply;
    glm::vec3 Velocity;
    float SpinZ;  // sign of the angular velocity about z: -1, 0 or 1
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.Name; }

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ChangeTheVelocityAsTheirModeSays) {
    PhysicsWorld world;
    // Without gravity, the applied force is the only thing that changes the velocity.
    world.SetGravity(glm::vec3(0.0f));
    BodyDesc desc = DynamicBox({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 2.0f);
    desc.AngularDamping = 0.0f;
    desc.Rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const BodyId body = world.CreateBody(desc);

    GetParam().Apply(world, body);
    // The force is applied once and followed by one step, so a continuous force acts for exactly
    // kDt.
    world.Step(kDt);

    const glm::vec3 v = world.GetVelocity(body);
    EXPECT_NEAR(v.x, GetParam().Velocity.x, 1e-3f);
    EXPECT_NEAR(v.y, GetParam().Velocity.y, 1e-3f);
    EXPECT_NEAR(v.z, GetParam().Velocity.z, 1e-3f);
    const float spin = world.GetAngularVelocity(body).z;
    // Only the sign of the spin is checked, which keeps the cases independent of the box's
    // inertia: the product is positive when both signs agree.
    if (GetParam().SpinZ == 0.0f) EXPECT_NEAR(spin, 0.0f, 1e-4f);
    else EXPECT_GT(spin * GetParam().SpinZ, 1e-3f);
}

// The box has a mass of 2. A force of 10 therefore gives 10 / 2 x kDt and an impulse of 10 gives
// 5, while the acceleration and velocity-change modes ignore the mass. For the tipping cases the
// torque is the lever arm crossed with the push: (0, 0.5, 0) x (10, 0, 0) = (0, 0, -5), so a push
// above the centre spins negatively about z.
INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(
        ForceCase{"Force", [](PhysicsWorld& w, BodyId b) { w.AddForce(b, {10, 0, 0}); }, {10.0f / 2 * kDt, 0, 0}, 0},
        ForceCase{"Acceleration", [](PhysicsWorld& w, BodyId b) { w.AddForce(b, {10, 0, 0}, ForceMode::Acceleration); },
                  {10.0f * kDt, 0, 0}, 0},
        ForceCase{"Impulse", [](PhysicsWorld& w, BodyId b) { w.AddForce(b, {10, 0, 0}, ForceMode::Impulse); },
                  {5, 0, 0}, 0},
        ForceCase{"VelocityChange",
                  [](PhysicsWorld& w, BodyId b) { w.AddForce(b, {10, 0, 0}, ForceMode::VelocityChange); }, {10, 0, 0}, 0},
        // The body is turned a quarter about y, so its forward (+z) points along world +x.
        ForceCase{"RelativeForce",
                  [](PhysicsWorld& w, BodyId b) { w.AddRelativeForce(b, {0, 0, 10}, ForceMode::Impulse); }, {5, 0, 0}, 0},
        ForceCase{"ForceAboveTheCentreTipsForward",
                  [](PhysicsWorld& w, BodyId b) { w.AddForceAtPosition(b, {10, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse); },
                  {5, 0, 0}, -1},
        ForceCase{"ForceBelowTheCentreTipsBack",
                  [](PhysicsWorld& w, BodyId b) { w.AddForceAtPosition(b, {10, 0, 0}, {0, -0.5f, 0}, ForceMode::Impulse); },
                  {5, 0, 0}, 1}),
    [](const auto& info) { return info.param.Name; });

TEST(Bodies, PoseIsThatOfTheOriginEvenWithAnOffsetCentreOfMass) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    ColliderDesc left = ColliderDesc::Box({0.5f, 0.5f, 0.5f});
    left.LocalPosition = {-1.0f, 0.0f, 0.0f};
    ColliderDesc right = ColliderDesc::Box({1.0f, 0.5f, 0.5f});  // twice the volume
    right.LocalPosition = {2.0f, 0.0f, 0.0f};
    desc.Colliders = {left, right};
    const BodyId body = world.CreateBody(desc);

    // The volumes are 1 and 2, so the centre lies at (-1 x 1 + 2 x 2) / 3 = 1.
    EXPECT_NEAR(world.GetCenterOfMass(body).x, 1.0f, 1e-4f);

    const glm::vec3 p(3.0f, 4.0f, 5.0f);
    const glm::quat q = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
    world.SetPose(body, p, q);
    EXPECT_LT(glm::length(world.GetPosition(body) - p), 1e-4f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(world.GetRotation(body), q)), 0.9999f);
    EXPECT_LT(glm::length(world.GetWorldCenterOfMass(body) - (p + q * glm::vec3(1.0f, 0.0f, 0.0f))), 1e-4f);

    // Moving the centre of mass must leave the origin where it was; only the world position of the
    // centre changes.
    world.SetCenterOfMass(body, {0.0f, -0.5f, 0.0f});
    EXPECT_LT(glm::length(world.GetPosition(body) - p), 1e-4f);
    EXPECT_LT(glm::length(world.GetWorldCenterOfMass(body) - (p + q * glm::vec3(0.0f, -0.5f, 0.0f))), 1e-4f);
}

class LayerMatrix : public ::testing::TestWithParam<bool> {};

TEST_P(LayerMatrix, DecidesWhetherTwoBodiesTouch) {
    const bool collide = GetParam();
    PhysicsWorld world;
    world.SetLayerCollision(1, 2, collide);
    AddGround(world);
    BodyDesc lower = DynamicBox({0.0f, 0.5f, 0.0f});
    lower.Layer = 1;
    BodyDesc upper = DynamicBox({0.0f, 3.0f, 0.0f});
    upper.Layer = 2;
    world.CreateBody(lower);
    const BodyId top = world.CreateBody(upper);

    Simulate(world, 3.0f);

    // If the layers collide, the upper box rests on the lower one at 1 + 0.5 = 1.5. Otherwise it
    // falls through to the ground and shares the lower box's space at 0.5.
    EXPECT_NEAR(world.GetPosition(top).y, collide ? 1.5f : 0.5f, 0.02f);
    // The pair is read in the opposite order to the one it was set in, so the setting must be
    // symmetric.
    EXPECT_EQ(world.GetLayerCollision(2, 1), collide);
}

INSTANTIATE_TEST_SUITE_P(Both, LayerMatrix, ::testing::Bool());

TEST(Bodies, KinematicBodyFollowsItsMovesAndPushesDynamicOnes) {
    PhysicsWorld world;
    AddGround(world);
    BodyDesc pusherDesc = DynamicBox({-2.0f, 0.5f, 0.0f});
    pusherDesc.IsKinematic = true;
    const BodyId pusher = world.CreateBody(pusherDesc);
    const BodyId box = world.CreateBody(DynamicBox({0.0f, 0.5f, 0.0f}));
    // Lets the box settle first, so that later movement comes from the pusher.
    Simulate(world, 1.0f);

    float x = -2.0f;
    Simulate(world, 2.0f, [&] {
        // Two metres per second for two seconds carries the pusher from x = -2 to about x = 2,
        // through the place where the box stood.
        x += 2.0f * kDt;
        world.MoveKinematic(pusher, {x, 0.5f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    });

    EXPECT_NEAR(world.GetPosition(pusher).x, x, 0.05f);
    EXPECT_NEAR(world.GetPosition(pusher).y, 0.5f, 1e-4f);  // gravity does not move it
    // Two touching boxes with half extents of 0.5 have centres 1 apart; 0.9 leaves a little room
    // for overlap.
    EXPECT_GT(world.GetPosition(box).x, x + 0.9f);          // pushed ahead of it
}

TEST(Bodies, StaleIdsAreIgnoredAfterTheSlotIsReused) {
    PhysicsWorld world;
    AddGround(world);
    const BodyId first = world.CreateBody(DynamicBox({0.0f, 2.0f, 0.0f}));
    const ColliderId firstCollider = world.GetColliders(first).front();
    const WheelId wheel = world.CreateWheel(first, {0.0f, -0.5f, 0.0f});
    world.DestroyBody(first);
    // A wheel goes with the body it was created on, so its id no longer finds anything.
    EXPECT_EQ(world.GetWheel(wheel), nullptr);
    const BodyId second = world.CreateBody(DynamicBox({5.0f, 2.0f, 0.0f}));

    // The new body takes over the old slot, so the index alone cannot tell the two ids apart. The
    // checks below show that the old id is still rejected.
    EXPECT_EQ(second.Index, first.Index);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_FALSE(world.IsValid(firstCollider));
    // If the stale id reached the new body, its upward speed would be near 100 after the step, or
    // the next call would destroy it.
    world.SetVelocity(first, {0.0f, 100.0f, 0.0f});
    world.DestroyBody(first);
    world.Step(kDt);
    EXPECT_TRUE(world.IsValid(second));
    EXPECT_LT(world.GetVelocity(second).y, 1.0f);
    EXPECT_EQ(world.GetPosition(first), glm::vec3(0.0f));
}

}  // namespace
