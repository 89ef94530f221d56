// Free ride through the real scenes, the car driven by the autopilot.
#include <gtest/gtest.h>


#include "game/car/Autopilot.h"
#include "game/car/CarController.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/ZarvicGame.h"
#include "tests/support/GameFixture.h"
#include "platform/engine/Random.h"

using namespace game;

namespace {

class FreeRideFlowTest : public testing_support::GameFixture {};

TEST_F(FreeRideFlowTest, TheAutopilotReachesTargetsAndNewRoutesFollowAtOnce) {
    GameSceneOptions options;
    options.playLocation = "Location1";
    options.playMode = TypeModeEnum::FreeRide;
    options.demo = true;
    engine::Random::InitState(20261223);  // the same run every time
    RegisterGameScenes(Eng().Scenes(), options);
    Eng().Scenes().LoadScene(0);
    Eng().Scenes().ProcessLoads();
    ZarvicGame* root = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        root = engine::FindObjectOfType<ZarvicGame>();
        return root && root->GetCarController() && root->GetCarController()->CurrentCarView();
    }, 900));
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->CurrentStateGame() == StateGameEnum::Game; }, 900));
    Transform* car = root->GetCarController()->CurrentCarTransform();
    const int routesBefore = LogContaining("Path is found!");
    glm::vec3 last = car->Position();
    float travelled = 0.0f;
    for (int i = 0; i < 60 * 240; ++i) {  // four minutes of driving
        Frames(1);
        travelled += glm::distance(car->Position(), last);
        last = car->Position();
    }
    EXPECT_GT(travelled, 400.0f);
    EXPECT_GE(LogContaining("Path is found!") - routesBefore, 1);  // a target reached: the next route at once
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Game);  // no finish screen in free ride
    auto* autopilot = engine::FindObjectOfType<Autopilot>();
    ASSERT_NE(autopilot, nullptr);
    RecordProperty("stuck_escapes", autopilot->StuckEscapes());
}

}  // namespace
