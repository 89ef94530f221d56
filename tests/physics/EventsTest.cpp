/*
 * Steps a bare PhysicsWorld and checks the trigger and collision events it reports: one Enter,
 * Stay while the contact lasts, and Exit when the bodies part. Each check reads the events of the
 * latest step, inside the callback given to Simulate or right after Step. Tags and user handles
 * put into the descriptions come back in the events and show which body is on which side. Sleeping
 * and destroyed bodies get their own cases, since there the events must fall silent without an
 * Exit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

// The zone's handle sits on its collider and the mover's on its body, so the events are checked
// for carrying both kinds.
constexpr std::uint64_t kZoneUser = 77;
constexpr std::uint64_t kMoverUser = 5;

BodyId AddZone(PhysicsWorld& world) {
    BodyDesc desc;
    desc.Position = {0.0f, 0.0f, 0.0f};
    // Half sizes: the zone spans z = -1 to 1, and that is the stretch the movers cross.
    ColliderDesc zone = ColliderDesc::Box({2.0f, 2.0f, 1.0f});
    zone.IsTrigger = true;
    zone.Tag = "Checkpoint";
    zone.UserHandle = kZoneUser;
    desc.Colliders.push_back(zone);
    return world.CreateBody(desc);
}

// Phases seen by the zone for one mover, collapsed: Enter, Stay..., Exit -> "ESX".
std::string Sequence(const std::vector<ContactPhase>& phases) {
    std::string out;
    for (ContactPhase p : phases) {
        const char c = p == ContactPhase::Enter ? 'E' : p == ContactPhase::Stay ? 'S' : 'X';
        // Only repeated stays are folded together. A second Enter or Exit is kept, so E S S E S X
        // X gives "ESESXX" and fails a comparison with "ESX".
        if (out.empty() || out.back() != c || c != 'S') out += c;
    }
    return out;
}

enum class Mover { Sphere, TwoBoxes, Kinematic };

class TriggerPassage : public ::testing::TestWithParam<Mover> {};

TEST_P(TriggerPassage, EntersStaysAndExitsOnceEach) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    AddZone(world);
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    desc.Position = {0.0f, 0.0f, -5.0f};
    desc.LinearVelocity = {0.0f, 0.0f, 5.0f};
    desc.UserHandle = kMoverUser;
    desc.AngularDamping = 0.0f;
    desc.IsKinematic = GetParam() == Mover::Kinematic;
    ColliderDesc body = GetParam() == Mover::Sphere ? ColliderDesc::Sphere(0.5f) : ColliderDesc::Box(glm::vec3(0.4f));
    body.Tag = "Player";
    desc.Colliders.push_back(body);
    // The second box sits 1 m ahead of the first, so the two reach the zone and leave it at
    // different times. The zone must still report the body once, entering with its first box and
    // leaving with its last.
    if (GetParam() == Mover::TwoBoxes) {
        ColliderDesc second = body;
        second.LocalPosition = {0.0f, 0.0f, 1.0f};
        desc.Colliders.push_back(second);
    }
    const BodyId mover = world.CreateBody(desc);

    std::vector<ContactPhase> phases;
    float z = -5.0f;
    Simulate(world, 2.4f, [&] {
        for (const TriggerEvent& e : world.TriggerEvents()) {
            EXPECT_EQ(e.Trigger.UserHandle, kZoneUser);
            EXPECT_EQ(e.Trigger.Tag, "Checkpoint");
            EXPECT_EQ(e.Other.BodyUserHandle, kMoverUser);
            EXPECT_EQ(e.Other.Tag, "Player");
            EXPECT_EQ(e.Other.Body, mover);
            phases.push_back(e.Phase);
        }
        // A kinematic body goes where it is told, so it is given a new target each time, 5 * kDt
        // further on: the same 5 m/s the other movers start with.
        if (GetParam() == Mover::Kinematic) {
            z += 5.0f * kDt;
            world.MoveKinematic(mover, {0.0f, 0.0f, z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    });

    // Makes sure the mover really came out on the far side; one stuck in the zone could never
    // produce the Exit.
    EXPECT_GT(world.GetPosition(mover).z, 5.0f);
    EXPECT_EQ(Sequence(phases), "ESX");
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassage,
                         ::testing::Values(Mover::Sphere, Mover::TwoBoxes, Mover::Kinematic),
                         [](const auto& info) {
                             return std::string(info.param == Mover::Sphere     ? "Sphere"
                                                : info.param == Mover::TwoBoxes ? "TwoBoxes"
                                                                                : "Kinematic");
                         });

TEST(TriggerEvents, DestroyedBodyLeavesSilentlyAndANewOneEntersAfresh) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    AddZone(world);
    BodyDesc desc = DynamicBox({0.0f, 0.0f, 0.0f}, glm::vec3(0.3f));
    const BodyId first = world.CreateBody(desc);
    Simulate(world, 0.5f);
    ASSERT_FALSE(world.TriggerEvents().empty());
    EXPECT_EQ(world.TriggerEvents().back().Phase, ContactPhase::Stay);

    world.DestroyBody(first);
    // Destroying a body inside the zone yields no Exit, neither in the next step nor later.
    Simulate(world, 0.2f, [&] { EXPECT_TRUE(world.TriggerEvents().empty()); });

    const BodyId second = world.CreateBody(desc);
    world.Step(kDt);
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    // The new body lies exactly where the old one did. Enter in place of Stay shows that nothing
    // of the destroyed body's overlap is carried over to it.
    EXPECT_EQ(world.TriggerEvents()[0].Phase, ContactPhase::Enter);
    EXPECT_EQ(world.TriggerEvents()[0].Other.Body, second);
}

TEST(TriggerEvents, TriggerPlacedAroundASleepingBodyReportsIt) {
    PhysicsWorld world;
    AddGround(world);
    const BodyId box = world.CreateBody(DynamicBox({0.0f, 0.5f, 0.0f}));
    Simulate(world, 4.0f);
    // The box has to be asleep before the zone appears, otherwise its own motion could account for
    // the event.
    ASSERT_TRUE(world.IsSleeping(box));

    AddZone(world);
    world.Step(kDt);
    // The zone reaches 2 m below the ground's surface as well, yet one event is expected: the
    // static ground adds none.
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    EXPECT_EQ(world.TriggerEvents()[0].Phase, ContactPhase::Enter);
    world.Step(kDt);
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    EXPECT_EQ(world.TriggerEvents()[0].Phase, ContactPhase::Stay);
}

struct ImpactCase {
    std::string Name;
    float Height;
    float Speed;  // initial downward speed
};

void PrintTo(const ImpactCase& c, std::ostream* os) { *os << c.Name; }

class CollisionEnter : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(CollisionEnter, ReportsTheImpactSpeedOnceThenStays) {
    PhysicsWorld world;
    const BodyId ground = AddGround(world);
    BodyDesc desc = DynamicBox({0.0f, GetParam().Height + 0.5f, 0.0f});
    desc.LinearVelocity = {0.0f, -GetParam().Speed, 0.0f};
    desc.UserHandle = kMoverUser;
    const BodyId box = world.CreateBody(desc);
    // Speed after a fall, from v² = v0² + 2gh: 4.4 m/s from one metre, 9.9 from five, and 61.3 for
    // 8 m begun at 60 m/s.
    const float expected =
        std::sqrt(GetParam().Speed * GetParam().Speed + 2.0f * 9.81f * GetParam().Height);

    int enters = 0;
    int exits = 0;
    int stays = 0;
    Simulate(world, 4.5f, [&] {
        for (const CollisionEvent& e : world.CollisionEvents()) {
            // Which body comes as A is left open, so every check below first sorts out the sides.
            const bool boxIsA = e.A.Body == box;
            EXPECT_EQ(boxIsA ? e.B.Body : e.A.Body, ground);
            if (e.Phase == ContactPhase::Enter) {
                ++enters;
                EXPECT_NEAR(glm::length(e.RelativeVelocity), expected, 0.05f * expected);
                EXPECT_EQ((boxIsA ? e.A : e.B).BodyUserHandle, kMoverUser);
                // Guards the reads of Contacts[0] below. Inside a lambda a failed ASSERT leaves
                // only that call, and the simulation goes on.
                ASSERT_FALSE(e.Contacts.empty());
                // Normals point from B toward A; the ground lies below the box.
                EXPECT_GT(e.Contacts[0].Normal.y * (boxIsA ? 1.0f : -1.0f), 0.9f);
                EXPECT_NEAR(e.Contacts[0].Point.y, 0.0f, expected * kDt);  // at most one step deep
            }
            if (e.Phase == ContactPhase::Stay) ++stays;
            if (e.Phase == ContactPhase::Exit) ++exits;
        }
    });

    EXPECT_EQ(enters, 1);
    // Neither a bounce nor falling asleep may end the contact.
    EXPECT_EQ(exits, 0);
    EXPECT_GT(stays, 30);
    EXPECT_TRUE(world.IsSleeping(box));
    world.Step(kDt);
    EXPECT_TRUE(world.CollisionEvents().empty());  // asleep on the ground: nothing to report
    world.AddForce(box, {0.0f, 0.0f, 0.1f}, ForceMode::Impulse);
    world.Step(kDt);
    ASSERT_EQ(world.CollisionEvents().size(), 1u);
    // The light push wakes the box without lifting it. Stay in place of a second Enter shows that
    // the contact was remembered through the sleep.
    EXPECT_EQ(world.CollisionEvents()[0].Phase, ContactPhase::Stay);
}

INSTANTIATE_TEST_SUITE_P(Drops, CollisionEnter,
                         ::testing::Values(ImpactCase{"FromOneMetre", 1.0f, 0.0f},
                                           ImpactCase{"FromFiveMetres", 5.0f, 0.0f},
                                           ImpactCase{"AtSixtyMetresPerSecond", 8.0f, 60.0f}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
