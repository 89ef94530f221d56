/*
 * Lets tests drive the achievements controller and see what would have gone out to a network. Rows
 * are built by hand, wrapped in a record and given to the controller singleton, which then needs
 * frames to run before it counts as started. SignIn makes a recording service the active one, and
 * what the manager passes to it lands in the fixture's list in call order. Until a test installs a
 * service, that list stays empty.
 */
#pragma once
// An empty scene with the achievements controller over rows made in the test, and a game
// service that records what reaches it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/achievements/AchievementsController.h"
#include "game/services/GameServiceManager.h"
#include "tests/support/GameFixture.h"

namespace achievements_test {

using Report = std::pair<std::string, float>;

struct RecordingService : game::IGameService {
    // Not owned. It must be set before the first report or activation, as both write through it
    // without a check.
    std::vector<Report>* reports = nullptr;
    bool signedIn = true;
    void Auth(std::function<void(bool)> onComplete, bool) override {
        // Answers before Auth returns, so tests need no frames for a sign-in.
        if (onComplete) onComplete(signedIn);
    }
    bool IsAuthenticated() const override { return signedIn; }
    game::Routine ReportAchievementProgress(std::string achievementId, float percent) override {
        reports->emplace_back(std::move(achievementId), percent);
        co_return;
    }
    game::Routine ActivateAchievement(std::string achievementId) override {
        // An activation goes into the same list with progress 0, which tells it from a report of
        // 1.
        reports->emplace_back(std::move(achievementId), 0.0f);
        co_return;
    }
    game::Routine GetListAchievements(game::AchievementListResult result) override {
        // An empty list, not a missing one, so a test can tell this answer from that of a manager
        // which never asked.
        if (result) result(std::vector<game::NetworkAchievement>{});
        co_return;
    }
};

struct EarnSpy : game::IAchievementGlobalEarnedListener {
    // One entry per call, so both the grouping and the order can be checked.
    std::vector<std::vector<game::AchievementNames>> calls;
    void AchievementsEarned(const std::vector<game::AchievementNames>& achEarned) override { calls.push_back(achEarned); }
};

class AchievementsFixture : public testing_support::GameFixture {
protected:
    AchievementsFixture() { LoadEmptyScene(); }

    static game::AchievementInfo Row(game::AchievementNames id, game::StatisticValues stat, int limit) {
        game::AchievementInfo info;
        info._id = id;
        info._statValue = stat;
        info._limit = limit;
        // Made to differ from the plain name, so a test can see which of the two was used.
        info._googlePlayServiceId = "gp_" + std::string(game::EnumName(id));
        return info;
    }
    static std::shared_ptr<const game::AchievementConfig> Config(std::vector<game::AchievementInfo> rows) {
        auto config = std::make_shared<game::AchievementConfig>();
        config->_achievements = std::move(rows);
        return config;
    }
    game::AchievementsController* Controller(std::vector<game::AchievementInfo> rows) {
        game::AchievementsController* c = game::AchievementsController::Instance();
        c->Init(Config(std::move(rows)));
        return c;
    }
    // Runs the controller's start routine through.
    bool Started() {
        return RunUntil([] { return game::AchievementsController::Instance()->IsStarted(); }, 10);
    }
    void SignIn(bool authenticated = true) {
        auto service = std::make_unique<RecordingService>();
        // Wired up before the manager takes ownership. A second SignIn replaces the service but
        // keeps the reports collected so far.
        service->reports = &reports;
        service->signedIn = authenticated;
        game::GameServiceManager::Instance()->SetActiveService(std::move(service));
    }

    std::vector<Report> reports;
};

}  // namespace achievements_test
