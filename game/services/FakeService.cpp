/*
 * Answers the game-service interface without a network. Auth reports success before it returns,
 * while the achievement routines do their work at once and end a frame later.
 */
#include "game/services/FakeService.h"

#include <charconv>

#include "game/services/GameServiceManager.h"

namespace game {
namespace {

// The shortest text that reads back as the same float: 1, 0.5, 0.33333334.
std::string FloatText(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    // std::to_chars writes no terminating null, so the text's end comes from r.ptr.
    return std::string(buf, r.ptr);
}

}  // namespace

void FakeService::Auth(std::function<void(bool)> onComplete, bool silent) {
    (void)silent;
    Log::Info("Fake auth service!");
    if (onComplete) onComplete(true);
}

Routine FakeService::ReportAchievementProgress(std::string achievementId, float percent) {
    const IAchievementsController* achievements =
        GameServiceManager::IsAwake() ? GameServiceManager::Instance()->AchievementsController() : nullptr;
    const IAchievement* achievement = nullptr;
    // The identifier is looked up through the registered controller; with no manager, no
    // controller or an unknown achievement, nothing is logged.
    if (achievements && achievements->TryGetAchievement(achievementId, achievement)) {
        Log::Info("Report achievement progress to fake google service with id=" + achievement->GooglePlayServiceId() +
                  "; progress=" + FloatText(percent));
    }
    co_await NextFrame{};
}

Routine FakeService::ActivateAchievement(std::string achievementId) {
    Log::Info("Fake activate achievement with id=" + achievementId);
    co_await NextFrame{};
}

Routine FakeService::GetListAchievements(AchievementListResult result) {
    // The empty answer is given before the wait, so the caller has it even if the routine is
    // stopped there.
    if (result) result(std::nullopt);
    co_await NextFrame{};
}

}  // namespace game
