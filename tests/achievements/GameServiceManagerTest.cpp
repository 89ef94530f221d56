// Reports reach the network only through a signed-in service.
#include <gtest/gtest.h>

#include <optional>

#include "game/services/FakeService.h"
#include "tests/achievements/AchievementsFixture.h"

using namespace game;
using achievements_test::Report;

namespace {

class GameServiceManagerTest : public achievements_test::AchievementsFixture {};

TEST_F(GameServiceManagerTest, ReportsWhileNobodyIsSignedInAreDroppedAndTheAchievementStaysEarned) {
    // One achievement for each situation: no service, a signed-out service and a signed-in one.
    // All have limit 1, so a single increment earns each.
    AchievementsController* c = Controller({Row(AchievementNames::BuyCar, StatisticValues::BuyCar, 1),
                                            Row(AchievementNames::BuyExpensiveCar, StatisticValues::BuyExpensiveCar, 1),
                                            Row(AchievementNames::UnlockAllCar, StatisticValues::UnlockAllCar, 1)});
    ASSERT_TRUE(Started());
    GameServiceManager* services = GameServiceManager::Instance();
    EXPECT_EQ(services->ActiveService(), nullptr);
    EXPECT_FALSE(services->IsAutheticated());
    c->Increment(StatisticValues::BuyCar, 1);  // no service at all
    SignIn(false);
    c->Increment(StatisticValues::BuyExpensiveCar, 1);  // a service, but signed out
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(c->IsEarned(AchievementNames::BuyCar));
    EXPECT_TRUE(c->IsEarned(AchievementNames::BuyExpensiveCar));
    SignIn(true);
    c->Increment(StatisticValues::UnlockAllCar, 1);
    // Signing in does not send the two dropped reports after all; only the new one arrives.
    EXPECT_EQ(reports, (std::vector<Report>{{"UnlockAllCar", 1.0f}}));

    Frames(1);
    EXPECT_EQ(LogCount("GameServiceManager started!"), 1);
    EXPECT_EQ(services->GetGameObject().GetScene(), &Eng().Scenes().PersistentScene());
}

// A report still waiting on the service that sign-in replaces must not run on it afterwards.
TEST_F(GameServiceManagerTest, ReplacingTheServiceStopsTheReportsStillRunningOnTheOldOne) {
    // Waits a frame before it counts, so the count shows whether the routine was resumed after its
    // service had been replaced. The counter lives in the test and outlasts the service.
    struct SlowService : achievements_test::RecordingService {
        int* finished = nullptr;
        Routine ReportAchievementProgress(std::string, float) override {
            co_await NextFrame{};
            ++*finished;
        }
    };
    int finished = 0;
    GameServiceManager* services = GameServiceManager::Instance();
    auto slow = std::make_unique<SlowService>();
    slow->finished = &finished;
    services->SetActiveService(std::move(slow));
    services->ReportProgress("BuyCar", 1.0f);
    // No frame has run yet, so the slow report is still waiting when its service is replaced.
    SignIn();
    Frames(3);
    EXPECT_EQ(finished, 0);
    services->ReportProgress("BuyCar", 1.0f);
    // The stopped report must also give up its place in the queue: reports for one achievement
    // wait for each other, and a leftover would hold this one back.
    EXPECT_EQ(reports, (std::vector<Report>{{"BuyCar", 1.0f}}));
}

// A network that answers each report only when the test says so.
struct SlowNetwork : achievements_test::RecordingService {
    int answered = 0;  // reports the network has answered so far
    Routine ReportAchievementProgress(std::string achievementId, float percent) override {
        // The number of reports sent before this one. The first gets 0 and is released once
        // answered is 1, the second gets 1 and needs 2.
        const int ticket = static_cast<int>(reports->size());
        reports->emplace_back(std::move(achievementId), percent);
        co_await WaitUntil{[this, ticket] { return answered > ticket; }};
    }
};

TEST_F(GameServiceManagerTest, ASecondReportForTheSameAchievementWaitsForTheNetworksAnswerToTheFirst) {
    auto network = std::make_unique<SlowNetwork>();
    network->reports = &reports;
    // Kept for setting answered later. The manager owns the service after the move, so the pointer
    // is good only while that service stays active.
    SlowNetwork* slow = network.get();
    GameServiceManager* services = GameServiceManager::Instance();
    services->SetActiveService(std::move(network));

    services->ReportProgress("BuyCar", 0.5f);
    services->ReportProgress("BuyCar", 1.0f);
    services->ReportProgress("ChangeColor", 1.0f);  // another achievement is not held up
    // The BuyCar report of 1 is missing because the one of 0.5 has no answer yet.
    EXPECT_EQ(reports, (std::vector<Report>{{"BuyCar", 0.5f}, {"ChangeColor", 1.0f}}));
    Frames(5);
    // Frames alone release nothing; only an answer does.
    EXPECT_EQ(reports.size(), 2u);

    slow->answered = 2;  // both reports sent so far are answered
    Frames(3);
    // Tickets 0 and 1 are answered, so the waiting BuyCar report goes out. It takes ticket 2 and
    // is recorded on arrival, although 2 > 2 is false and it has no answer itself.
    EXPECT_EQ(reports, (std::vector<Report>{{"BuyCar", 0.5f}, {"ChangeColor", 1.0f}, {"BuyCar", 1.0f}}));
}

TEST_F(GameServiceManagerTest, TheOfflineServiceSignsInAndLogsWhatReachesIt) {
    Controller({Row(AchievementNames::BuyCar, StatisticValues::BuyCar, 1)});
    GameServiceManager* services = GameServiceManager::Instance();
    bool result = false;
    // The callback writes to a local, and the check follows directly, so the offline service has
    // to answer before Auth returns.
    services->Auth([&](bool r) { result = r; }, true);
    EXPECT_TRUE(result);
    EXPECT_EQ(LogCount("Fake auth service!"), 1);
    ASSERT_NE(dynamic_cast<FakeService*>(services->ActiveService()), nullptr);
    // Supplies the rows in which a reported name is looked up: "BuyCar" is logged as gp_BuyCar,
    // and a name without a row is not logged at all.
    services->SetAchievementsController(AchievementsController::Instance());

    services->ReportProgress("BuyCar", 1.0f);
    services->ReportProgress("FinishAllRace", 1.0f);  // not configured: nothing to report
    services->ActivateAchievement("BuyCar");
    EXPECT_EQ(LogCount("Report achievement progress to fake google service with id=gp_BuyCar; progress=1"), 1);
    EXPECT_EQ(LogContaining("Report achievement progress"), 1);
    Frames(3);  // the activation queued behind the report
    // Unlike the report, the activation is logged with the plain name.
    EXPECT_EQ(LogCount("Fake activate achievement with id=BuyCar"), 1);

    int lists = 0;
    services->GetListAchievements([&](std::optional<std::vector<NetworkAchievement>> list) {
        ++lists;
        // The offline service has no list to give, which is told apart from a list with nothing in
        // it.
        EXPECT_FALSE(list.has_value());
    });
    EXPECT_EQ(lists, 1);
}

TEST_F(GameServiceManagerTest, SignedOutNothingIsAskedOfTheNetworkAndTheListComesBackEmpty) {
    GameServiceManager* services = GameServiceManager::Instance();
    SignIn(false);
    services->ActivateAchievement("BuyCar");
    int lists = 0;
    services->GetListAchievements([&](std::optional<std::vector<NetworkAchievement>> list) {
        ++lists;
        // The callback must still run, once, or the caller would wait for good. The recording
        // service would have handed over an empty list, so a missing value shows that it was not
        // asked.
        EXPECT_FALSE(list.has_value());
    });
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(reports.empty());
}

// A sign-in that the player cancels.
struct RefusingService : achievements_test::RecordingService {
    // The inherited Auth passes this flag to its callback, so the sign-in is answered with a
    // refusal.
    RefusingService() { signedIn = false; }
};

TEST_F(GameServiceManagerTest, ShowAchievementsOpensTheScreenOnlyForASignedInPlayer) {
    GameServiceManager* services = GameServiceManager::Instance();
    int opened = 0;
    services->SetAchievementsScreen([&] { ++opened; });

    // No service is active yet, so the manager gets one from this factory when it tries to sign
    // in.
    services->SetServiceFactory([] { return std::make_unique<RefusingService>(); });
    GameServiceManager::ShowAchievements();
    EXPECT_EQ(opened, 0);
    // A refusal ends the attempt: one try, one cancel, and the screen is not opened.
    EXPECT_EQ(LogCount("User didn't authenticate! Try auth.."), 1);
    EXPECT_EQ(LogCount("User didn't authenticate! Cancel."), 1);
    EXPECT_EQ(LogCount("ShowAchievementsUI start!"), 0);

    // The refused service does not stick: the next call tries again, this time with the default
    // service, and the screen opens after the sign-in.
    services->SetServiceFactory(nullptr);  // the game's own service signs in
    GameServiceManager::ShowAchievements();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(LogCount("User didn't authenticate! Try auth.."), 2);
    EXPECT_EQ(LogCount("ShowAchievementsUI start!"), 1);

    GameServiceManager::ShowAchievements();  // signed in now: straight to the screen
    EXPECT_EQ(opened, 2);
    // Both counts stay as they were, so the third call made no new attempt to sign in.
    EXPECT_EQ(LogCount("User didn't authenticate! Try auth.."), 2);
    EXPECT_EQ(LogCount("Fake auth service!"), 1);

    // The player is still signed in here, so the call gets as far as the screen and logs that
    // there is none.
    services->SetAchievementsScreen(nullptr);
    GameServiceManager::ShowAchievements();
    EXPECT_EQ(LogCount("There is no achievements screen to open"), 1);
}

}  // namespace
