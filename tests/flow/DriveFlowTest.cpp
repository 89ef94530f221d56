// A city reached through the real scenes with the development drive: the car is placed on the
// ground at a start point and can be driven with scripted keys.
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/city/TrafficController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/ZarvicGame.h"
#include "tests/support/GameFixture.h"
#include "platform/engine/Random.h"

using namespace game;

namespace {

class DriveFlowTest : public testing_support::GameFixture {
protected:
    void BootDriving(const std::string& city) {
        GameSceneOptions options;
        options.driveLocation = city;
        engine::Random::InitState(20261223);  // the same run every time
        RegisterGameScenes(Eng().Scenes(), options);
        Eng().Scenes().LoadScene(0);
        Eng().Scenes().ProcessLoads();
        ASSERT_TRUE(RunUntil([] {
            auto* root = engine::FindObjectOfType<ZarvicGame>();
            return root && root->GetCarController() && root->GetCarController()->CurrentCarView();
        }, 900));
        root = engine::FindObjectOfType<ZarvicGame>();
    }
    ZarvicGame* root = nullptr;
};

TEST_F(DriveFlowTest, TheCarRestsOnTheGroundAtAStartPointAndDrives) {
    BootDriving("Location2");
    CarController* cars = root->GetCarController();
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Game);
    EXPECT_EQ(GameManager::Instance()->TypeMode(), TypeModeEnum::FreeRide);
    Frames(120);  // settle on the springs
    const glm::vec3 rest = cars->CurrentCarTransform()->Position();
    EXPECT_NEAR(rest.y, 0.0f, 0.6f);  // the second city is flat at y = 0
    EXPECT_LT(cars->CurrentCarPhysics()->SpeedKmh(), 2.0f);

    Eng().GetInput().SetKey(engine::Key::Up, true);
    Frames(240);
    Eng().GetInput().SetKey(engine::Key::Up, false);
    const glm::vec3 moved = cars->CurrentCarTransform()->Position();
    EXPECT_GT(glm::distance(glm::vec2(moved.x, moved.z), glm::vec2(rest.x, rest.z)), 10.0f);
    EXPECT_GT(cars->CurrentCarPhysics()->SpeedKmh(), 20.0f);
    EXPECT_NEAR(moved.y, rest.y, 1.0f);

    // The city filled its pickups and a traffic routine runs.
    int coins = 0;
    for (const auto& p : root->GetCityController()->CoinObjects()) coins += p.IsUse ? 1 : 0;
    EXPECT_GT(coins, 0);
    EXPECT_GT(root->GetTrafficController()->WayPoints().size(), 100u);
}

}  // namespace
