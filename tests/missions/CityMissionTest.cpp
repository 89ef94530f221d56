/*
 * Drives the last career mission of four cities from the start screen to the win, in the scene
 * built from the city's record. The test first wires a controller, the mission templates and a
 * test car into the scene's root, then lets the frames start it. The race begins when the captured
 * start callback is run; after that the car is placed on each checkpoint in turn and the trigger
 * is fired by hand. What the root needs is set before the first frame, since it starts during
 * those frames.
 */
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/city/LocationData.h"
#include "game/city/LocationSceneBuilder.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LocationScene.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionScene.h"
#include "game/missions/MissionTimeAttack.h"
#include "game/missions/RaceCheckPointZone.h"
#include "game/missions/Task.h"
#include "game/missions/ZonePoint.h"
#include "platform/engine/Find.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestCar.h"

namespace missions_test {
namespace {

using namespace game;

// The last (longest) career mission of every city, in the location scene built from its file:
// its routes exist on the real road graph, and a car that reaches each checkpoint in turn wins.
class CityMissionTest : public testing_support::GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CityMissionTest, TheLongestMissionCanBeDrivenToTheWin) {
    const int l = GetParam();
    engine::Scene& scene = LoadEmptyScene();
    GameManager* gm = GameManager::Instance();
    DataManager::Instance()->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
    gm->SetLocation(static_cast<TypeLocationEnum>(l));
    const auto locations = LocationConfig::Load();
    const LocationInformation* info = locations->Find(static_cast<TypeLocationEnum>(l));
    ASSERT_NE(info, nullptr);
    BuildLocationScene(scene, *info, locations, {});
    auto* root = engine::FindObjectOfType<ZarvicGame>();
    ASSERT_NE(root, nullptr);
    auto city = LoadLocationFile((engine::Resources::DataRoot() / "locations" / (info->_sceneLocation + ".json")).string());
    ASSERT_TRUE(city);
    MirrorLocationX(*city);  // as the scene builder reads it
    auto* controller = GameObject::Create("MissionController")->AddComponent<MissionController>();
    std::function<void()> start;
    int wins = 0;
    // No screen is shown here. The callback is kept instead, and a non-empty start later tells
    // that the screen was asked for.
    controller->hooks.showStartRace = [&](std::function<void()> s) { start = std::move(s); };
    controller->hooks.showWin = [&] { ++wins; };
    root->_missionController = controller;
    root->_missionsConfig = MissionsConfig::Load();
    root->_missionsCityConfig = BuildMissionsCityConfig(*city);
    auto cars = std::make_shared<CarsConfig>();
    cars->_informationCars.push_back({testing_support::MakeTestCarParameters()});
    root->_carsConfig = cars;
    // Index of the last mission, one less than the number of missions.
    const int index = static_cast<int>(city->missions.size()) - 1;
    gm->SetGameMode(TypeModeEnum::Career);
    gm->SetIndexMission(index);
    Frames(2);  // the game state manager starts the scene's root
    ASSERT_EQ(root->StartCount(), 1);
    auto* mission = dynamic_cast<MissionTimeAttack*>(controller->CurrentMission());
    ASSERT_NE(mission, nullptr);
    // An unavailable mission has no race to drive, so the test stops here rather than fail at some
    // later step.
    ASSERT_FALSE(mission->IsUnavailable());
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(start); }, 120));  // once the loading cover is over
    start();
    CarView* car = root->GetCarController()->CurrentCarView();
    ASSERT_NE(car, nullptr);
    // Across the ground: the car is set down on whatever ground the scene has below its start.
    const glm::vec3 at = car->GetTransform().Position(), want = city->missions.back().start.position;
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(want.x, want.z)), 2.0f);
    for (std::size_t k = 0; k < city->missions.back().checkpoints.size(); ++k) {
        // The zone is looked up afresh each time round, because the arrival at the end of the loop
        // moves the mission on to its next task.
        auto* zone = dynamic_cast<RaceCheckPointZone*>(mission->CurrentTask()->_finishZone.Get());
        ASSERT_NE(zone, nullptr);
        // Two points are the least that make a route with a length.
        EXPECT_GE(mission->GetWaypointCircuit()->points.size(), 2u) << "checkpoint " << k;
        // Half a second of play passes on each route, so the mission is updated there before the
        // car arrives.
        Frames(30);
        ZonePoint* look = zone->_zoneFinishTransform->GetGameObject().ActiveSelf() ? zone->_zoneFinishTransform.Get()
                                                                                    : zone->_zoneCheckPointTransform.Get();
        // The car is moved before the trigger fires, as the next route is laid from where it then
        // stands.
        car->GetTransform().SetPosition(zone->GetTransform().Position());
        look->OnTriggerEnter(*car);
    }
    EXPECT_EQ(wins, 1);
    // The count goes straight to index + 1 although the earlier missions were not played here:
    // winning index 4 would give 5.
    EXPECT_EQ(DataManager::Instance()->GetCountFinish(static_cast<TypeLocationEnum>(l)), index + 1);
}

// Each value is cast to the location enum, and that choice decides the city record, its file and
// its missions.
INSTANTIATE_TEST_SUITE_P(Cities, CityMissionTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace missions_test
