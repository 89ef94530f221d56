// The city ends at unseen walls a little beyond its outermost roads: a car driven into them at
// full speed stops there on the ground, and neither the chase camera's rays nor the spawn
// probes see them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "game/city/CityLayers.h"
#include "game/city/LocationSceneBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarRig.h"

namespace {

// A town of one street along Z (10 m wide, 3 m pavements) between two junctions at z = +-50.
game::LocationData Street(float groundHalfSize) {
    game::LocationData c;
    c.version = 1;
    c.location = 9;
    c.name = "Street";
    c.character = "suburb";
    c.ground.min = glm::vec2(-groundHalfSize);
    c.ground.max = glm::vec2(groundHalfSize);
    c.ground.kind = "grass";
    for (const float z : {-50.0f, 50.0f}) {
        game::IntersectionData x;
        x.id = static_cast<int>(c.intersections.size());
        x.position = {0.0f, 0.0f, z};
        x.radius = 6.0f;
        x.outline = {{-5, 0, z - 6}, {5, 0, z - 6}, {5, 0, z + 6}, {-5, 0, z + 6}};
        c.intersections.push_back(x);
    }
    game::RoadData road;
    road.id = 0;
    road.from = 0;
    road.to = 1;
    road.points = {{0, 0, -44}, {0, 0, 44}};
    road.width = 10.0f;
    road.pavement = 3.0f;
    c.roads.push_back(road);
    return c;
}

class Boundary : public ::testing::Test {
protected:
    Boundary() {
        engine::Log::SetConsoleEnabled(false);
        _log = std::make_unique<engine::ScopedLogCapture>();
        _engine = std::make_unique<engine::Engine>();
        _physics = std::make_unique<physics::PhysicsSystem>(*_engine);
        _engine->Scenes().RegisterScene("City", nullptr);
        _engine->Scenes().LoadScene("City");
        _engine->Scenes().ProcessLoads();
    }
    ~Boundary() override {
        _engine->Scenes().UnloadAll();
        _physics.reset();
        _engine.reset();
    }

    game::LocationSceneObjects Build(const game::LocationData& city) {
        game::LocationBuildOptions options;
        options.visuals = false;
        return game::BuildLocationScene(city, *_engine->Scenes().ActiveScene(), options);
    }
    void Frames(int n) { _engine->RunFrames(n); }
    engine::InputState& Keys() { return _engine->GetInput(); }
    physics::PhysicsSystem& Physics() { return *_physics; }

private:
    std::unique_ptr<engine::ScopedLogCapture> _log;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<physics::PhysicsSystem> _physics;
};

TEST_F(Boundary, StandsALittleBeyondTheOutermostRoadsInsideTheGround) {
    struct Row {
        float ground;  // half size of the city's ground
        glm::vec2 max;
    };
    // Road edge at x = 8 and junction edge at z = 56, then 25 m of open ground; never past
    // the ground's own edge (a metre inside it).
    for (const Row& row : {Row{400.0f, {33.0f, 81.0f}}, Row{60.0f, {33.0f, 59.0f}}}) {
        const game::LocationSceneObjects city = Build(Street(row.ground));
        ASSERT_TRUE(city.boundary) << row.ground;
        EXPECT_EQ(city.boundary->GetTransform().ChildCount(), 4);
        EXPECT_NEAR(city.boundaryMax.x, row.max.x, 1e-3f) << row.ground;
        EXPECT_NEAR(city.boundaryMax.y, row.max.y, 1e-3f) << row.ground;
        EXPECT_NEAR(city.boundaryMin.x, -row.max.x, 1e-3f) << row.ground;
        EXPECT_NEAR(city.boundaryMin.y, -row.max.y, 1e-3f) << row.ground;
    }
}

TEST_F(Boundary, StopsACarAtFullSpeedWithoutLaunchingItAndIsUnseenByTheCamerasRays) {
    const game::LocationSceneObjects city = Build(Street(400.0f));
    Frames(1);
    const float wall = city.boundaryMax.x;

    // The camera and the spawn probes look at the ground and the buildings only.
    physics::RaycastHitInfo hit;
    EXPECT_FALSE(Physics().Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, hit, game::CityLayers::SolidMask));
    ASSERT_TRUE(Physics().Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, wall, 0.01f);

    vehicle::CarSpec spec;
    const vehicle::CarRig rig = vehicle::BuildCar("Car", spec);
    // Square on, and at a slant along the wall.
    for (const float slant : {90.0f, 60.0f}) {
        rig.root->GetTransform().SetPositionAndRotation(
            {wall - 60.0f, 0.1f, 0.0f}, glm::angleAxis(glm::radians(slant), glm::vec3(0.0f, 1.0f, 0.0f)));
        rig.body->SetVelocity(glm::vec3(0.0f));
        rig.body->SetAngularVelocity(glm::vec3(0.0f));
        Frames(30);
        rig.body->SetVelocity(rig.root->GetTransform().Forward() * spec.TopSpeed());
        Keys().SetKey(engine::Key::Up, true);
        float farthest = -1e9f, lowest = 1e9f, highest = -1e9f, leastUp = 1.0f, rebound = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            Frames(1);
            const glm::vec3 p = rig.root->GetTransform().Position();
            rebound = std::min(rebound, rig.body->Velocity().x);
            farthest = std::max(farthest, p.x);
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            leastUp = std::min(leastUp, rig.root->GetTransform().Up().y);
        }
        Keys().SetKey(engine::Key::Up, false);
        EXPECT_LT(farthest, wall) << slant;  // stopped at the wall, not through it
        EXPECT_GT(farthest, wall - 0.5f * spec.length - 1.5f) << slant;
        EXPECT_GT(lowest, -0.5f) << slant;
        EXPECT_LT(highest, 1.0f) << slant;  // no ramp: the car stays near the ground
        EXPECT_GT(leastUp, 0.7f) << slant;
        EXPECT_GT(rebound, -0.1f * spec.TopSpeed()) << slant;  // it does not bounce back off the wall
    }
}

}  // namespace
