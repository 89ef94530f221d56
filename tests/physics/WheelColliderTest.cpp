/*
 * Puts a four-wheeled car on level ground, on a slope and in the air, and checks how its wheels
 * carry, drive, brake and steer it. The tests on the ground run the world for a second or more
 * before they measure, so that the settling of the springs is not taken for drift or drive.
 * Torques and steering angles are set once through the shared helpers and stay in force over the
 * steps that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

// The front wheels sit at local z = 1.3, so the body's rotated +z axis is the car's heading.
glm::vec3 Forward(const PhysicsWorld& world, BodyId body) { return world.GetRotation(body) * glm::vec3(0, 0, 1); }

TEST(WheelCollider, CarSettlesAtTheTargetHeightAndStaysStill) {
    PhysicsWorld world;
    AddGround(world);
    // The ride height is 0.2 + 0.1 + 0.35 = 0.65. The car starts 0.3 above it, so the springs have
    // to absorb a drop first.
    const TestCar car = AddCar(world, {0.0f, kRideHeight + 0.3f, 0.0f});

    Simulate(world, 5.0f);
    const glm::vec3 settled = world.GetPosition(car.Body);
    EXPECT_NEAR(settled.y, kRideHeight, 0.01f);
    for (WheelId id : car.Wheels) {
        const WheelCollider& w = *world.GetWheel(id);
        EXPECT_TRUE(w.IsGrounded());
        EXPECT_NEAR(w.Compression(), 0.5f * kSuspension, 0.01f);
        // The wheels stand symmetrically about the centre of mass, so each carries a quarter of
        // the 1000 kg, and the force below is 250 * 9.81, about 2450 N.
        EXPECT_NEAR(w.SprungMass(), 250.0f, 1.0f);
        WheelHit hit;
        ASSERT_TRUE(w.GetGroundHit(hit));
        EXPECT_EQ(hit.Collider.Tag, "street");
        EXPECT_NEAR(hit.Force, 250.0f * 9.81f, 50.0f);
    }

    float drift = 0.0f;
    // The largest distance over all steps is kept, since a car that wanders off and comes back
    // would pass a check of the end position alone.
    Simulate(world, 5.0f, [&] { drift = std::max(drift, glm::length(world.GetPosition(car.Body) - settled)); });
    EXPECT_LT(drift, 0.002f);
    EXPECT_GT(glm::dot(world.GetRotation(car.Body) * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.9999f);
}

struct SlopeCase {
    std::string Name;
    float Brake;
    bool Holds;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.Name; }

class Slope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slope, BrakedCarDoesNotSlideDownhill) {
    PhysicsWorld world;
    // Uphill toward +z, 12 degrees.
    const glm::quat tilt = glm::angleAxis(glm::radians(-12.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    AddGround(world, tilt);
    // The start point is turned together with the slab, so the car stands square to the slope and
    // its four wheels begin equally far from it.
    const TestCar car = AddCar(world, tilt * glm::vec3(0.0f, kRideHeight + 0.05f, 0.0f), tilt);
    SetTorques(world, car, 0.0f, GetParam().Brake);

    Simulate(world, 3.0f);
    const glm::vec3 start = world.GetPosition(car.Body);
    Simulate(world, 5.0f);
    const float moved = glm::length(world.GetPosition(car.Body) - start);

    // The free case is the control: it proves that the slope does move an unbraked car, so the
    // braked car's rest is owed to its brakes.
    if (GetParam().Holds) EXPECT_LT(moved, 0.005f);
    else EXPECT_GT(moved, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Brakes, Slope,
                         ::testing::Values(SlopeCase{"Braked", 1500.0f, true}, SlopeCase{"Free", 0.0f, false}),
                         [](const auto& info) { return info.param.Name; });

TEST(WheelCollider, MotorDrivesForwardAndBrakesStopTheCar) {
    PhysicsWorld world;
    AddGround(world);
    const TestCar car = AddCar(world, {0.0f, kRideHeight, 0.0f});
    Simulate(world, 1.0f);

    // The torque goes to each of the two rear wheels. Without losses that is 2 * 800 / 0.35, about
    // 4570 N, or 4.6 m/s² for 1000 kg, and some 18 m/s after 4 s. The limit of 14 leaves room for
    // slip and for spinning up the wheels.
    SetTorques(world, car, 800.0f, 0.0f);
    Simulate(world, 4.0f);
    const glm::vec3 v = world.GetVelocity(car.Body);
    EXPECT_GT(v.z, 14.0f);
    EXPECT_LT(std::abs(v.x), 0.1f);
    EXPECT_GT(world.GetPosition(car.Body).z, 25.0f);
    EXPECT_NEAR(world.GetPosition(car.Body).y, kRideHeight, 0.01f);  // speed alone does not lift the body
    // Rolling without slip: the rim turns with the ground.
    const float rollingRpm = v.z / kWheelRadius * 60.0f / 6.2831853f;
    // The front wheels get no motor torque, so they match this speed only if the ground turns
    // them. At 14 m/s it is about 382 rpm.
    for (WheelId id : car.Wheels) EXPECT_NEAR(world.GetWheel(id)->Rpm(), rollingRpm, 0.05f * rollingRpm);

    SetTorques(world, car, 0.0f, 2000.0f);
    Simulate(world, 5.0f);
    EXPECT_LT(glm::length(world.GetVelocity(car.Body)), 0.05f);
    const glm::vec3 stopped = world.GetPosition(car.Body);
    // The brakes stay on here, so this checks that they hold the car at rest without creeping.
    Simulate(world, 2.0f);
    EXPECT_LT(glm::length(world.GetPosition(car.Body) - stopped), 0.005f);
    for (WheelId id : car.Wheels) EXPECT_NEAR(world.GetWheel(id)->Rpm(), 0.0f, 1.0f);
}

class Steering : public ::testing::TestWithParam<float> {};

TEST_P(Steering, PositiveAngleTurnsTowardPlusX) {
    const float angle = GetParam();
    PhysicsWorld world;
    AddGround(world);
    const TestCar car = AddCar(world, {0.0f, kRideHeight, 0.0f});
    Simulate(world, 1.0f);
    SetTorques(world, car, 300.0f, 0.0f);
    SetSteer(world, car, angle);

    Simulate(world, 3.0f);

    const float sign = angle > 0 ? 1.0f : -1.0f;
    // Multiplying by the sign lets one limit serve both directions. A value above 0.5 means that
    // the heading has come within 60 degrees of the x axis on the expected side.
    EXPECT_GT(glm::dot(Forward(world, car.Body), glm::vec3(1, 0, 0)) * sign, 0.5f);
    EXPECT_GT(world.GetPosition(car.Body).x * sign, 1.0f);
    // The car follows its heading rather than sliding sideways.
    const glm::vec3 v = world.GetVelocity(car.Body);
    // This is the cosine of the angle between travel and heading, so 1 means no sideways motion
    // and 0.98 allows about 11 degrees.
    const float slip = glm::dot(glm::normalize(v), Forward(world, car.Body));
    EXPECT_GT(slip, 0.98f);
}

INSTANTIATE_TEST_SUITE_P(Angles, Steering, ::testing::Values(-15.0f, 15.0f),
                         [](const auto& info) { return std::string(info.param > 0 ? "Right" : "Left"); });

TEST(WheelCollider, WheelInTheAirHangsAtFullTravel) {
    PhysicsWorld world;
    const TestCar car = AddCar(world, {0.0f, 50.0f, 0.0f});
    world.Step(kDt);
    const WheelCollider& w = *world.GetWheel(car.Wheels[0]);
    EXPECT_FALSE(w.IsGrounded());
    glm::vec3 position;
    glm::quat rotation;
    w.GetWorldPose(position, rotation);
    // At full travel the wheel centre hangs at local height -0.2 - 0.2 = -0.4. The body's position
    // is read after the step, so its fall during that step cancels out.
    const glm::vec3 expected = world.GetPosition(car.Body) + glm::vec3(-0.8f, kWheelTop - kSuspension, 1.3f);
    EXPECT_LT(glm::length(position - expected), 1e-3f);
}

}  // namespace
