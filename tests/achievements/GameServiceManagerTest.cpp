// Reports reach the network only through a signed-in service.
#include <gtest/gtest.h>

#include "tests/achievements/AchievementsFixture.h"

using namespace game;
using achievements_test::Report;

namespace {

class GameServiceManagerTest : public achievements_test::AchievementsFixture {};

TEST_F(GameServiceManagerTest, ReportsWhileNobodyIsSignedInAreDroppedAndTheAchievementStaysEarned) {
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
    EXPECT_EQ(reports, (std::vector<Report>{{"UnlockAllCar", 1.0f}}));

    Frames(1);
    EXPECT_EQ(LogCount("GameServiceManager started!"), 1);
    EXPECT_EQ(services->GetGameObject().GetScene(), &Eng().Scenes().PersistentScene());
}

// A report still waiting on the service that sign-in replaces must not run on it afterwards.
TEST_F(GameServiceManagerTest, ReplacingTheServiceStopsTheReportsStillRunningOnTheOldOne) {
    struct SlowService : IGameService {
        int* finished = nullptr;
        bool IsAuthenticated() const override { return true; }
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
    SignIn();
    Frames(3);
    EXPECT_EQ(finished, 0);
    services->ReportProgress("BuyCar", 1.0f);
    EXPECT_EQ(reports, (std::vector<Report>{{"BuyCar", 1.0f}}));
}

}  // namespace
