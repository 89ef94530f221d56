// Sign-in through the game state manager: the offline service signs the player in, the
// achievements controller is registered, and earned achievements then reach the service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "game/achievements/AchievementsController.h"
#include "game/core/GameManager.h"
#include "game/services/FakeService.h"
#include "game/services/GameServiceManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Behaves like the fake service except that sign-in fails at once and the player never counts as
// signed in.
struct CancelledSignIn : FakeService {
    void Auth(std::function<void(bool)> onComplete, bool) override {
        // Callers may sign in without a callback, so an empty one is skipped; calling an empty
        // std::function would throw.
        if (onComplete) onComplete(false);
    }
    bool IsAuthenticated() const override { return false; }
};

class SignInTest : public testing_support::GameFixture {
protected:
    SignInTest() {
        LoadEmptyScene();
        auto config = std::make_shared<AchievementConfig>();
        AchievementInfo buyCar;
        buyCar._id = AchievementNames::BuyCar;
        buyCar._statValue = StatisticValues::BuyCar;
        // Two purchases are needed, which lets a test stop half way at 1.
        buyCar._limit = 2;
        buyCar._googlePlayServiceId = "gp_buy_car";
        config->_achievements.push_back(buyCar);
        // The controller must have its config before it starts. The wait matters because the tests
        // increment statistics right away.
        AchievementsController::Instance()->Init(config);
        RunUntil([] { return AchievementsController::Instance()->IsStarted(); }, 10);
    }
};

TEST_F(SignInTest, ASuccessfulSignInRegistersTheAchievementsControllerSoEarnedOnesAreReported) {
    std::vector<bool> results;
    GameManager::Instance()->SingInService([&](bool r) { results.push_back(r); }, true);
    // The result arrives inside the call itself, as no frame is run before this check.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(LogCount("Fake auth service!"), 1);
    GameServiceManager* services = GameServiceManager::Instance();
    EXPECT_TRUE(services->IsAutheticated());
    // Registration is a result of the successful sign-in. Without it, earned achievements have no
    // way to the service.
    EXPECT_EQ(services->AchievementsController(), AchievementsController::Instance());

    AchievementsController* achievements = AchievementsController::Instance();
    achievements->Increment(StatisticValues::BuyCar, 1);  // half way: nothing earned yet
    EXPECT_EQ(LogContaining("Report achievement progress"), 0);
    achievements->Increment(StatisticValues::BuyCar, 1);
    // The statistic now stands at 2 and meets the limit. The report gives the finished progress of
    // 1, not the raw count, and is sent once.
    EXPECT_EQ(LogCount("Report achievement progress to fake google service with id=gp_buy_car; progress=1"), 1);

    GameManager::Instance()->SingInService(nullptr, false);  // no result action is fine too
    // Signing in again while already signed in still goes through the service, hence the second
    // log line.
    EXPECT_EQ(LogCount("Fake auth service!"), 2);
}

TEST_F(SignInTest, ACancelledSignInLeavesTheControllerUnregisteredAndReportsDropped) {
    GameServiceManager* services = GameServiceManager::Instance();
    // The factory has to be replaced before signing in, so that the manager works with the failing
    // service.
    services->SetServiceFactory([] { return std::make_unique<CancelledSignIn>(); });
    std::vector<bool> results;
    GameManager::Instance()->SingInService([&](bool r) { results.push_back(r); }, false);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(services->AchievementsController(), nullptr);
    // Adding 2 in one step meets the limit, so there would be something to report if the
    // controller were registered.
    AchievementsController::Instance()->Increment(StatisticValues::BuyCar, 2);
    EXPECT_EQ(LogContaining("Report achievement progress"), 0);
    // The achievement is earned locally even though its report was dropped.
    EXPECT_TRUE(AchievementsController::Instance()->IsEarned(AchievementNames::BuyCar));
}

TEST_F(SignInTest, ShowAchievementsGoesThroughTheGameServicesManager) {
    GameServiceManager* services = GameServiceManager::Instance();
    int opened = 0;
    services->SetAchievementsScreen([&] { ++opened; });
    services->SetServiceFactory([] { return std::make_unique<CancelledSignIn>(); });
    // Asking for the screen while signed out makes the manager try one sign-in by itself. The
    // failing service refuses, so it logs the cancel and the screen stays closed.
    GameManager::Instance()->ShowAchievements();
    EXPECT_EQ(LogCount("User didn't authenticate! Try auth.."), 1);
    EXPECT_EQ(LogCount("User didn't authenticate! Cancel."), 1);
    EXPECT_EQ(opened, 0);

    // Clearing the factory brings back the default service, whose sign-in succeeds.
    services->SetServiceFactory(nullptr);
    GameManager::Instance()->SingInService(nullptr, true);
    GameManager::Instance()->ShowAchievements();
    EXPECT_EQ(LogCount("ShowAchievementsUI start!"), 1);
    // Still one attempt from before: a signed-in player gets the screen directly, without another
    // sign-in.
    EXPECT_EQ(LogCount("User didn't authenticate! Try auth.."), 1);
    EXPECT_EQ(opened, 1);
}

}  // namespace
