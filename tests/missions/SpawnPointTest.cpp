/*
 * Checks where the car is put when a mission starts. One test asks the spawn point lookup
 * directly, with a different object placed near the same point each time; the other starts free
 * ride for real and reads the position off the car. Both run their rows in one scene, so a row
 * removes its blocker, or its car and mission, before the next one begins.
 */
#include <gtest/gtest.h>

#include "game/core/Layers.h"
#include "game/missions/Task.h"
#include "game/missions/TaskRandomPoint.h"
#include "platform/physics/Collider.h"
#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

class SpawnPointTest : public MissionFixture {};

// Something solid within a metre of the spawn lifts the car by a metre; the street under the
// point and trigger volumes (road points, pickups) do not.
TEST_F(SpawnPointTest, ABlockedSpawnStartsOneMetreHigher) {
    struct Row {
        const char* what;
        // A negative layer means the row creates no blocker at all.
        int layer;
        bool trigger;
        glm::vec3 offset;
        bool lifted;
    };
    const glm::vec3 at{600.0f, 0.0f, 40.0f};
    // The boxes are 1 m cubes centred on the offset. The parked car spans x 600 to 601 and so
    // touches the point, while the wall's near face is still 2.5 m away. The street's top face
    // lies exactly at the point's height, so distance alone would not rule it out.
    for (const Row& row : {Row{"nothing near", -1, false, {}, false},
                           Row{"a parked car", layers::Traffic, false, {0.5f, 0.5f, 0.0f}, true},
                           Row{"a wall 3 m away", layers::Buildings, false, {3.0f, 0.5f, 0.0f}, false},
                           Row{"a pickup trigger", layers::Pickups, true, {}, false},
                           Row{"the street", layers::Ground, false, {0.0f, -0.5f, 0.0f}, false}}) {
        GameObject* blocker = nullptr;
        if (row.layer >= 0) {
            blocker = GameObject::Create(row.what);
            blocker->SetLayer(row.layer);
            blocker->GetTransform().SetPosition(at + row.offset);
            auto* box = blocker->AddComponent<physics::BoxCollider>();
            box->SetSize({1.0f, 1.0f, 1.0f});
            box->SetIsTrigger(row.trigger);
        }
        Frames(2);
        const glm::vec3 spawn = PointTask::FindSpawnPoint(at);
        EXPECT_FLOAT_EQ(spawn.y, row.lifted ? 1.0f : 0.0f) << row.what;
        EXPECT_FLOAT_EQ(spawn.x, at.x) << row.what;
        // Every row queries the same point, so a parked car left behind would lift the wall row as
        // well.
        if (blocker) engine::Destroy(blocker);
        Frames(1);
    }
}

// Free ride anchors on its own spawn points only when it has two or more.
TEST_F(SpawnPointTest, FreeRideNeedsTwoSpawnPointsOfItsOwn) {
    // Moves the city's own start point to x = 100, apart from every spawn point below, so that the
    // car's x tells which anchor was used.
    cityController->_startPointTransforms.front()->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    struct Row {
        std::vector<glm::vec3> spawns;
        float startX;
    };
    // A single spawn point gives the same x = 100 as none. With two, the expected 700 lies 10 m
    // short of the second point's 710.
    for (const Row& row : {Row{{}, 100.0f}, Row{{{700, 0, 5}}, 100.0f}, Row{{{300, 0, 5}, {710, 0, 5}}, 700.0f}}) {
        auto config = std::make_shared<MissionsCityConfig>(*BuildMissionsCityConfig(city));
        std::vector<Ref<GameObject>> points;
        for (const glm::vec3& p : row.spawns) {
            GameObject* go = GameObject::Create("Spawn");
            go->GetTransform().SetPosition(p);
            points.emplace_back(go);
        }
        // Taken out before the field is overwritten, so the wrapper calls the earlier template and
        // not itself. That template has to build first, because it makes the TaskRandomPoint whose
        // spawn points are then replaced.
        const auto base = config->_freeRideMission;
        config->_freeRideMission = std::make_shared<engine::Template>("FreeRide", [base, points](GameObject& root) {
            base->Build(root);
            root.GetComponentInChildren<TaskRandomPoint>(true)->_spawnPoints = points;
        });
        StartLocation(TypeModeEnum::FreeRide, 0, config);
        ASSERT_NE(Car(), nullptr);
        EXPECT_NEAR(Car()->GetTransform().Position().x, row.startX, 1e-3f) << row.spawns.size() << " spawn points";
        engine::Destroy(&Car()->GetGameObject());
        engine::Destroy(&Current()->GetGameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace missions_test
