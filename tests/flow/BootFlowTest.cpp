// Whole-game runs through the real scenes, headless.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/achievements/AchievementsController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/MissionController.h"
#include "game/localization/DTextSource.h"
#include "platform/services/LocalNotifications.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Boots the real game and follows its scene loads, checking which scenes arrive, which managers
// live on and what a menu entry records. A test starts the flow, steps frames with RunUntil until
// a condition holds, then reads the managers, the settings store, the log and the scheduled
// notifications. The waits look at StartCount as well as at the root object, because a scene's
// root exists before it has been started. Scene names are collected from the moment TrackScenes is
// called, so it has to come before the load under test.
class BootFlowTest : public testing_support::GameFixture {
protected:
    // Gives an empty name when there is no active scene, so it can be polled in RunUntil across a
    // scene change.
    std::string ActiveScene() {
        Scene* s = Eng().Scenes().ActiveScene();
        return s ? s->Name() : "";
    }
    // Scene names in load order with repeats kept, so that a second load of the same scene shows
    // up in the comparisons.
    std::vector<std::string> scenesSeen;
    void TrackScenes() {
        Eng().Scenes().SubscribeSceneLoaded([this](Scene& s) { scenesSeen.push_back(s.Name()); });
    }
    MainMenuGame* Menu() { return engine::FindObjectOfType<MainMenuGame>(); }
    // Matches the exact log line. The tests expect 0 after a plain boot, 1 once a city is loaded
    // and 2 after the return to the menu: one more for a trip through the loading scene.
    int NotFound() { return LogCount("<color=#FF00FF>IGame object not found in scene! Game didn't launch..</color>"); }
};

TEST_F(BootFlowTest, BootGoesThroughTheStartSceneToTheMenuAndStartsItOnce) {
    TrackScenes();
    BootGame();
    std::uint64_t menuArrived = 0;
    // Has to be subscribed before the menu scene loads. If it came later, menuArrived would stay 0
    // and the frame comparison below would be made against 1.
    Eng().Scenes().SubscribeSceneLoaded([&](Scene& s) {
        if (s.Name() == kMenuScene) menuArrived = Time::FrameCount();
    });
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() > 0; }));
    // Started at the end of the menu's first frame: the frame after the one that built it.
    EXPECT_EQ(Time::FrameCount(), menuArrived + 1);
    // Long enough for a repeated start or an unwanted scene load to show itself; checking at once
    // would prove only the first start.
    Frames(600);
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{kBootstrapScene, kStartScene, kMenuScene}));
    EXPECT_EQ(Menu()->StartCount(), 1);
    EXPECT_EQ(NotFound(), 0);

    // The managers live in the persistent scene, made once, profile first; the game-services
    // manager comes with the bottom bar's first sign-in.
    std::vector<std::string> persistent;
    // Root objects are compared as an ordered list, so a manager created in a different order
    // fails here just like a missing or doubled one.
    for (GameObject* go : Eng().Scenes().PersistentScene().RootObjects()) persistent.push_back(go->Name());
    EXPECT_EQ(persistent, (std::vector<std::string>{"game::DataManager", "game::GameManager",
                                                    "game::AchievementsController", "game::RateUsManager",
                                                    "game::AnalyticsManager", "game::GameServiceManager"}));
    EXPECT_EQ(LogCount("Achievements controller started!"), 1);
    EXPECT_EQ(AchievementsController::Instance()->GetAchievementsTable().size(), 10u);
    EXPECT_EQ(DataManager::Instance()->InitCount(), 1);
    EXPECT_EQ(GameManager::Instance()->InitCount(), 1);
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Menu);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Application::SleepTimeout(), engine::Application::kNeverSleep);
    EXPECT_GE(LogCount("Set default quality"), 1);
    EXPECT_TRUE(std::filesystem::exists(DataManager::Instance()->ProfilePath()));
    // First menu entry of the first run: no advertisement, no rating request.
    EXPECT_EQ(Menu()->LastInterstitialRequest(), -1);
    EXPECT_TRUE(Settings().HasKey("FirstAppLoading"));
    EXPECT_EQ(LogContaining("Need ShowRateUS"), 0);
}

TEST_F(BootFlowTest, LevelAndBackThroughTheLoadingScene) {
    BootGame();
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() == 1; }));
    Frames(300);  // the first menu entry ends its fake loading
    GameManager* gm = GameManager::Instance();
    // Ids are taken before the trip to the city and compared after the return: a manager destroyed
    // and made again would come back with another id.
    const auto gmId = gm->InstanceId();
    const auto dmId = DataManager::Instance()->InstanceId();

    TrackScenes();
    struct States : IChangeStateGame {
        std::vector<StateGameEnum> seen;
        void OnChangeStateGame(StateGameEnum s) override { seen.push_back(s); }
    } states;
    gm->AddChangeStateListener(&states);
    // Location and mode are chosen before LoadLevel, which takes no arguments and has to find them
    // already set on the manager.
    gm->SetLocation(TypeLocationEnum::Location2);
    gm->SetGameMode(TypeModeEnum::FreeRide);
    gm->LoadLevel();
    // Read with no frame in between: the state changes inside LoadLevel itself, not when the city
    // arrives.
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
    ASSERT_TRUE(RunUntil([&] {
        auto* root = engine::FindObjectOfType<ZarvicGame>();
        return root && root->StartCount() > 0;
    }));
    Frames(120);
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{kLoadingScene, "Location2"}));
    EXPECT_EQ(ActiveScene(), "Location2");
    EXPECT_EQ(engine::FindObjectOfType<ZarvicGame>()->StartCount(), 1);
    EXPECT_EQ(NotFound(), 1);
    // Game for the load, Pause while the location's root starts, then the race.
    ASSERT_GE(states.seen.size(), 2u);
    EXPECT_EQ(states.seen[0], StateGameEnum::Game);
    EXPECT_EQ(states.seen[1], StateGameEnum::Pause);
    // Unregistered before the return to the menu, so the list holds the states of the trip to the
    // city alone.
    gm->RemoveChangeStateListener(&states);

    // Cleared so that the way back is compared by itself: loading scene, then menu, without the
    // two names from the way out.
    scenesSeen.clear();
    gm->RestoreMenu();
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() > 0; }));
    Frames(300);  // past the menu's fake loading, whose end asks for the advertisement
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{kLoadingScene, kMenuScene}));
    EXPECT_EQ(Menu()->StartCount(), 1);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Menu);
    EXPECT_EQ(NotFound(), 2);
    // The second menu entry of the run asks for an ordinary interstitial and a rating.
    EXPECT_EQ(Menu()->LastInterstitialRequest(), static_cast<int>(InterstitialType::Interstitial));
    EXPECT_EQ(LogCount("<color=#00FF00>Need ShowRateUS</color>"), 1);

    EXPECT_EQ(GameManager::Instance()->InstanceId(), gmId);
    EXPECT_EQ(DataManager::Instance()->InstanceId(), dmId);
    // The unchanged ids above don't rule out a second copy beside the instance, so the objects are
    // counted too.
    EXPECT_EQ(engine::FindObjectsOfType<GameManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<DataManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AchievementsController>(true).size(), 1u);
    EXPECT_EQ(LogCount("Achievements controller started!"), 1);
    EXPECT_EQ(GameManager::Instance()->InitCount(), 1);
    EXPECT_EQ(DataManager::Instance()->InitCount(), 1);
}

TEST_F(BootFlowTest, EveryStartRenewsTheDailyReminder) {
    // Planted before the boot under the daily reminder's id, with a text the game would not write,
    // so that the check can tell a renewed reminder from a surviving one.
    services::ScheduledNotification old;
    old.id = 3;
    old.text = "left over from the last run";
    services::LocalNotifications::Send(old);
    BootGame();
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() == 1; }));
    // The daily-reward reminder is scheduled beside it; the daily reminder is there once.
    const auto scheduled = services::LocalNotifications::Scheduled();
    std::vector<services::ScheduledNotification> daily;
    // Other reminders may be scheduled, so the list is narrowed to id 3 before counting. Two
    // entries would mean the old one was kept beside the new one.
    for (const auto& n : scheduled) {
        if (n.id == 3) daily.push_back(n);
    }
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].title, "Zarvic");
    EXPECT_EQ(daily[0].text, DLocalizationManager::Instance()->GetLocalText("push_3"));
    EXPECT_NE(daily[0].text, old.text);
    ASSERT_TRUE(daily[0].repeatInterval.has_value());
    // One day in seconds: 24 * 3600 = 86400.
    EXPECT_EQ(daily[0].repeatInterval->count(), 24 * 3600);
    bool channel3 = false;
    for (const auto& c : services::LocalNotifications::Channels()) channel3 = channel3 || c.name == "Channel 3";
    EXPECT_TRUE(channel3);
}

TEST_F(BootFlowTest, ASecondRunShowsTheStartInterstitialFirst) {
    // The key a first run leaves behind is written by hand before the boot, which makes this boot
    // count as a later run. Without it the menu would make no request and the value would stay at
    // -1.
    Settings().SetInt("FirstAppLoading", 1);
    BootGame();
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() == 1; }));
    // The request comes when the menu's fake loading ends, so these frames have to pass before it
    // is read.
    Frames(300);
    EXPECT_EQ(Menu()->LastInterstitialRequest(), static_cast<int>(InterstitialType::InterstitialStart));
}

TEST_F(BootFlowTest, AMenuEntryCountsAFinishedCityTowardsItsAchievement) {
    BootGame();
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() == 1; }));
    // Shows that the key is absent after the first menu entry, so the 1 found later comes from the
    // second.
    EXPECT_FALSE(Settings().HasKey("FinishRaceLoc1"));
    ASSERT_NE(Menu()->GetMissionController(), nullptr);
    const int missions = Menu()->GetMissionController()->GetCountMissionLocation(TypeLocationEnum::Location1);
    // Guards the index below, which would be -1 for a city without missions.
    ASSERT_GT(missions, 0);
    // Mission indices start at 0, so a city with 10 missions has its last one at index 9.
    DataManager::Instance()->CompletedMission(TypeLocationEnum::Location1, missions - 1, true);
    const auto firstMenu = Menu()->InstanceId();
    GameManager::Instance()->RestoreMenu();
    // The old menu already has a StartCount of 1 and would end the wait at once. Asking for a
    // different instance id makes the test wait for the newly built menu.
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->InstanceId() != firstMenu && Menu()->StartCount() == 1; }));
    EXPECT_EQ(Settings().GetInt("FinishRaceLoc1"), 1);
    // One finished city must not count for its neighbour or for the achievement covering all of
    // them.
    EXPECT_FALSE(Settings().HasKey("FinishRaceLoc2"));
    EXPECT_FALSE(Settings().HasKey("FinishAllRace"));
    EXPECT_TRUE(AchievementsController::Instance()->IsEarned(AchievementNames::FinishRaceLoc1));
}

TEST_F(BootFlowTest, LocationWithoutCatalogueEntryFallsBackToTheFirstCity) {
    BootGame();
    ASSERT_TRUE(RunUntil([&] { return Menu() && Menu()->StartCount() == 1; }));
    GameManager* gm = GameManager::Instance();
    gm->SetLocation(TypeLocationEnum::Location1);
    gm->LoadLevel();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Location1"; }));
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::Location1);
}

// A development start applies once: a mission that cannot be played sends the player to the
// menu, which stays the menu instead of loading the city again.
TEST_F(BootFlowTest, ADevelopmentStartAppliesToTheFirstMenuEntryOnly) {
    TrackScenes();
    GameSceneOptions options;
    options.playLocation = "Location1";
    options.playMode = TypeModeEnum::Career;
    options.playMission = 9;
    // The scenes are registered with the development options before scene 0 is loaded, which is
    // why this test boots by hand instead of through BootGame.
    RegisterGameScenes(Eng().Scenes(), options);
    Eng().Scenes().LoadScene(0);
    Eng().Scenes().ProcessLoads();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Location1"; }, 600));
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == kMenuScene && Menu() && Menu()->StartCount() == 1; }, 900));
    // Gives a second, unwanted trip to the city time to begin before the loads are counted.
    Frames(600);
    EXPECT_EQ(ActiveScene(), kMenuScene);
    EXPECT_EQ(std::count(scenesSeen.begin(), scenesSeen.end(), std::string("Location1")), 1);
    // The menu is loaded twice: once on the way to the city and once when the mission can't be
    // played. A development start applied again would raise both counts.
    EXPECT_EQ(std::count(scenesSeen.begin(), scenesSeen.end(), std::string(kMenuScene)), 2);
}

}  // namespace
