/*
 * Checks a very wide static box against short downward rays and against a coasting car, at
 * half-widths of 200 and 2000. Both tests build their own world with the box's top face at y = 0,
 * so the height of a ray's hit point is itself the error. The ray test queries the world directly,
 * while the car test sees the ground through its wheels, by summing their contact forces after
 * each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

// A street slab can be kilometres wide; short wheel rays over it must never miss it, or the
// car loses its ground for a step and bounces.
class LargeSlab : public ::testing::TestWithParam<float> {};

TEST_P(LargeSlab, ShortRaysAlwaysFindTheTopFace) {
    PhysicsWorld world;
    BodyDesc ground;
    ColliderDesc slab = ColliderDesc::Box({GetParam(), 0.5f, GetParam()});
    slab.LocalPosition = {0.0f, -0.5f, 0.0f};
    ground.Colliders.push_back(slab);
    world.CreateBody(ground);

    int misses = 0;
    float worst = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float f = static_cast<float>(i);
        // Over the 2000 rays z runs from -150 to about 130 and x stays within 30 of the centre, so
        // the origins lie over the slab at both sizes. Their height stays between 0.44 and 0.46,
        // which leaves a ray of 0.55 about 0.09 to spare.
        const glm::vec3 origin(30.0f * std::sin(0.1f * f), 0.45f + 0.01f * std::sin(0.7f * f), -150.0f + 0.14f * f);
        const glm::vec3 dir = glm::normalize(glm::vec3(0.01f * std::sin(0.3f * f), -1.0f, 0.01f * std::cos(0.2f * f)));
        RaycastHit hit;
        if (!world.Raycast(origin, dir, 0.55f, hit)) {
            ++misses;
            continue;
        }
        worst = std::max(worst, std::fabs(hit.Point.y));
        EXPECT_GT(hit.Normal.y, 0.999f);
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-4f);
}

TEST_P(LargeSlab, CoastingCarKeepsAnEvenLoadOnItsWheels) {
    PhysicsWorld world;
    BodyDesc ground;
    ColliderDesc slab = ColliderDesc::Box({GetParam(), 0.5f, GetParam()});
    slab.LocalPosition = {0.0f, -0.5f, 0.0f};
    ground.Colliders.push_back(slab);
    world.CreateBody(ground);
    const TestCar car = AddCar(world, {0.0f, kRideHeight, -150.0f});
    Simulate(world, 2.0f);
    world.SetVelocity(car.Body, {0.0f, 0.0f, 17.0f});
    Simulate(world, 0.5f);

    float lowest = 1e9f;
    float highest = 0.0f;
    Simulate(world, 1.0f, [&] {
        float total = 0.0f;
        for (WheelId id : car.Wheels) {
            WheelHit hit;
            // A wheel without a ground hit adds nothing, so one lost contact in one step cuts the
            // total by about a quarter, some 2450 N, far outside the 200 N allowed below.
            if (world.GetWheel(id)->GetGroundHit(hit)) total += hit.Force;
        }
        lowest = std::min(lowest, total);
        highest = std::max(highest, total);
    });
    EXPECT_NEAR(lowest, 1000.0f * 9.81f, 200.0f);
    EXPECT_NEAR(highest, 1000.0f * 9.81f, 200.0f);
}

INSTANTIATE_TEST_SUITE_P(HalfSizes, LargeSlab, ::testing::Values(200.0f, 2000.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "m"; });

}  // namespace
