// Career time attacks through the real scenes: won by the autopilot, lost by standing still.
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "tests/support/GameFixture.h"
#include "platform/engine/Random.h"

using namespace game;

namespace {

class CareerFlowTest : public testing_support::GameFixture {
protected:
    void Play(const std::string& city, int mission, bool autopilot) {
        GameSceneOptions options;
        options.playLocation = city;
        options.playMode = TypeModeEnum::Career;
        options.playMission = mission;
        options.demo = autopilot;
        engine::Random::InitState(20261223);  // the same run every time
        RegisterGameScenes(Eng().Scenes(), options);
        Eng().Scenes().LoadScene(0);
        Eng().Scenes().ProcessLoads();
        ASSERT_TRUE(RunUntil([&] {
            root = engine::FindObjectOfType<ZarvicGame>();
            return root && root->GetMissionController() && root->GetMissionController()->CurrentMission();
        }, 900));
    }
    Mission* Current() { return root->GetMissionController()->CurrentMission(); }
    ZarvicGame* root = nullptr;
};

TEST_F(CareerFlowTest, TheAutopilotWinsTheFirstMissionAndTheProfileRecordsIt) {
    Play("Location1", 0, true);
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceStarted(); }, 900));
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Game);
    const int writes = DataManager::Instance()->WriteCount();
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceFinished(); }, 60 * 240));
    const int moneyAtFinish = DataManager::Instance()->Money();
    const int xpAtFinish = DataManager::Instance()->PlayerData().Experience;
    const MissionInformation& info = Current()->GetMissionInformation();
    EXPECT_EQ(LogCount("<color=#00FF00>Finish Success</color>"), 1);
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(DataManager::Instance()->GetCountFinish(TypeLocationEnum::Location1), 1);
    Frames(120);
    EXPECT_GT(DataManager::Instance()->WriteCount(), writes);  // written by the deferred save
    // The win screen pays a second after it shows: the reward times the car's multiplier (1 here).
    EXPECT_EQ(DataManager::Instance()->Money(), moneyAtFinish + info._rewardMission);
    EXPECT_EQ(DataManager::Instance()->PlayerData().Experience, xpAtFinish + info._xpReward);
    EXPECT_EQ(LogCount("<color=#00FF00>Finish Success</color>"), 1);  // once
}

TEST_F(CareerFlowTest, StandingStillRunsOutOfTimeAndLeavesTheProfileAlone) {
    Play("Location1", 0, false);
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceStarted(); }, 900));
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceFinished(); }, 60 * 240));
    EXPECT_EQ(LogCount("<color=#FF0000>Finish Fail</color>"), 1);
    EXPECT_EQ(LogCount("<color=#00FF00>Finish Success</color>"), 0);
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(DataManager::Instance()->GetCountFinish(TypeLocationEnum::Location1), 0);
}

}  // namespace
