// Career time attacks through the real scenes: won by the autopilot, lost by standing still.
#include <gtest/gtest.h>

#include "game/achievements/AchievementsController.h"
#include "game/ads/AdmobController.h"
#include "game/car/CarController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/quests/DailyQuestManager.h"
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
    // The task's start asked for an ordinary interstitial (none is loaded, so none showed).
    EXPECT_EQ(AdmobController::Instance()->InterstitialRequests(), 1);
    // A daily quest set as the quest screen would have left it: the win counts for its quest.
    ASSERT_NE(root->GetDailyQuestManager(), nullptr);
    root->GetDailyQuestManager()->FillQuests({{DailyQuestType::ChangeColor, 0, 1, false, false},
                                              {DailyQuestType::WinRace, 0, 2, false, false}});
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
    const auto& quests = DataManager::Instance()->PlayerData().DailyQuestInfoObject.DailyQuestInfos();
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0], (DailyQuestInfo{DailyQuestType::ChangeColor, 0, 1, false, false}));
    EXPECT_EQ(quests[1], (DailyQuestInfo{DailyQuestType::WinRace, 1, 2, false, false}));
    // The win counts towards its achievement, kept in the settings store.
    EXPECT_EQ(Settings().GetInt("WinFirstRace"), 1);
    EXPECT_TRUE(AchievementsController::Instance()->IsEarned(AchievementNames::WinFirstRace));
}

TEST_F(CareerFlowTest, StandingStillRunsOutOfTimeAndLeavesTheProfileAlone) {
    Play("Location1", 0, false);
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceStarted(); }, 900));
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceFinished(); }, 60 * 240));
    EXPECT_EQ(LogCount("<color=#FF0000>Finish Fail</color>"), 1);
    EXPECT_EQ(LogCount("<color=#00FF00>Finish Success</color>"), 0);
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(DataManager::Instance()->GetCountFinish(TypeLocationEnum::Location1), 0);
    EXPECT_FALSE(Settings().HasKey("WinFirstRace"));
}

}  // namespace
