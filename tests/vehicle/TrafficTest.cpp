/*
 * Lets AI cars follow waypoint routes and checks that they lap a block, stop for an obstacle and
 * stand still without a route. A test lays out points, puts them into a WaypointContainer and
 * spawns a car with the AI driver, which then steers itself while the test samples it each frame.
 * The geometry helpers build the block and measure how far the car strays from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/WaypointContainer.h"
#include "tests/vehicle/DrivingScene.h"

using namespace vehicle;
using namespace vehicle_test;

namespace {

constexpr float kPi = 3.14159265f;

// A block to drive round: a rectangle with rounded corners, clockwise seen from above,
// starting at the middle of its west side heading north.
std::vector<glm::vec3> Block(float width, float depth, float radius) {
    std::vector<glm::vec3> points;
    // Half the distances between the corner centres, so the radius must stay below half the
    // shorter side.
    const float hx = 0.5f * width - radius;
    const float hz = 0.5f * depth - radius;
    // Corners and start angles share one order: north-west, north-east, south-east, south-west.
    const glm::vec2 centres[4] = {{-hx, hz}, {hx, hz}, {hx, -hz}, {-hx, -hz}};
    const float starts[4] = {kPi, 0.5f * kPi, 0.0f, -0.5f * kPi};
    points.emplace_back(-0.5f * width, 0.0f, 0.0f);
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 6; ++k) {
            // Each corner sweeps a quarter turn clockwise in 15 degree steps. For a 90 by 60 block
            // with radius 14 the first centre is (-31, 16), and its arc runs from (-45, 16) to
            // (-31, 30).
            const float a = starts[c] - 0.5f * kPi * static_cast<float>(k) / 6.0f;
            points.emplace_back(centres[c].x + radius * std::cos(a), 0.0f, centres[c].y + radius * std::sin(a));
        }
    }
    return points;
}

// Measures in the ground plane to the nearest segment, with the last point joined to the first, so
// it suits closed routes only. Neighbouring points must differ, or the projection divides by zero.
float DistanceToRoute(glm::vec3 p, const std::vector<glm::vec3>& route) {
    float best = 1e9f;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const glm::vec2 a(route[i].x, route[i].z);
        const glm::vec2 b(route[(i + 1) % route.size()].x, route[(i + 1) % route.size()].z);
        const glm::vec2 q(p.x, p.z);
        // Clamping keeps the nearest point on the segment when the car is beyond one of its ends.
        const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::distance(q, a + t * (b - a)));
    }
    return best;
}

class Traffic : public DrivingScene {
protected:
    WaypointContainer* MakeRoute(const std::vector<glm::vec3>& points, bool closed = true) {
        engine::GameObject* go = engine::GameObject::Create("Route");
        auto* route = go->AddComponent<WaypointContainer>();
        route->closedLoop = closed;
        for (const glm::vec3& p : points) route->AddWaypoint(p);
        return route;
    }
};

TEST_F(Traffic, AICarLapsAClosedRouteStayingOnIt) {
    const std::vector<glm::vec3> points = Block(90.0f, 60.0f, 14.0f);
    MakeRoute(points);  // found by the car itself: the scene's first route
    // The default heading points north, the way the block's first side runs.
    const CarRig rig = Spawn(CarSpec{}, points[0] + glm::vec3(0.0f, 0.1f, 0.0f), CarDriver::AI);
    auto& ai = static_cast<AICarController&>(*rig.car);
    ai.targetSpeedKmh = 60.0f;

    int laps = 0;
    int last = -1;
    float worst = 0.0f;
    float lowestUp = 1.0f;
    float fastest = 0.0f;
    RunUntil([&] { return laps >= 3; }, 120.0f, [&] {
        const int target = ai.TargetWaypoint();
        // The target index falls only when it passes from the end of the list to the start.
        // Starting from -1 keeps the first frame from counting as a lap.
        if (last > target) ++laps;  // wrapped round to the start
        last = target;
        worst = std::max(worst, DistanceToRoute(rig.root->GetTransform().Position(), points));
        lowestUp = std::min(lowestUp, Up(rig).y);
        fastest = std::max(fastest, rig.car->Speed());
    });

    EXPECT_EQ(laps, 3);
    EXPECT_EQ(ai.Route(), engine::FindObjectOfType<WaypointContainer>());
    EXPECT_LT(worst, 2.5f);
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_GT(fastest, 40.0f);  // it does speed up on the straights
    EXPECT_LT(fastest, 63.0f);
}

TEST_F(Traffic, AICarStopsBehindAnObstacleAndGoesOnOnceItIsGone) {
    std::vector<glm::vec3> line;
    for (float z = 0.0f; z <= 400.0f; z += 20.0f) line.emplace_back(0.0f, 0.0f, z);
    WaypointContainer* route = MakeRoute(line, false);
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->GetTransform().SetPosition({0.0f, 1.0f, 90.0f});
    // The crate is 2 m deep around z = 90, so its near face is at 89, the figure the gap below is
    // measured from.
    crate->AddComponent<physics::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f}, CarDriver::AI);
    auto& ai = static_cast<AICarController&>(*rig.car);
    ai.waypoints = route;
    ai.targetSpeedKmh = 50.0f;
    // The car stands on waypoint 0, so it is sent to the next one.
    ai.SetTargetWaypoint(1);

    float fastest = 0.0f;
    // Runs the full 20 s, long enough to speed up, brake and remain stopped.
    RunUntil([] { return false; }, 20.0f, [&] { fastest = std::max(fastest, rig.car->Speed()); });

    // The car's position is its middle, so half its length reaches the front bumper.
    const float bumper = rig.root->GetTransform().Position().z + 0.5f * CarSpec{}.length;
    const float gap = 89.0f - bumper;
    EXPECT_GT(fastest, 40.0f);
    EXPECT_LT(rig.car->Speed(), 0.5f);
    EXPECT_GT(gap, 0.5f * ai.keepDistance);
    EXPECT_LT(gap, ai.keepDistance + 1.5f);
    EXPECT_NEAR(ai.ObstacleDistance(), gap, 0.5f);

    engine::Destroy(crate);
    Seconds(5.0f);
    EXPECT_GT(rig.car->Speed(), 25.0f);
    // With nothing ahead the distance is not finite, so callers must not treat it as an ordinary
    // number.
    EXPECT_FALSE(std::isfinite(ai.ObstacleDistance()));
}

TEST_F(Traffic, AICarWithoutARouteStaysPutAndSaysWhy) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f}, CarDriver::AI);
    Seconds(3.0f);
    EXPECT_LT(rig.car->Speed(), 0.1f);
    // Three seconds are 180 frames, so a count of one shows that the warning is not repeated each
    // frame.
    EXPECT_EQ(Warnings("has no route"), 1);
}

}  // namespace
