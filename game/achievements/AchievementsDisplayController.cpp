#include "game/achievements/AchievementsDisplayController.h"

#include "game/achievements/AchievementsController.h"

namespace game {

void AchievementsDisplayController::Init() { AchievementsController::Instance()->SetAchievementListener(this); }

void AchievementsDisplayController::OnDestroy() {
    // Only our own registration is taken back: a display that took over since keeps listening.
    if (!AchievementsController::IsAwake()) return;
    AchievementsController* achievements = AchievementsController::Instance();
    if (achievements->AchievementListener() == this) achievements->SetAchievementListener(nullptr);
}

void AchievementsDisplayController::AchievementsEarned(const std::vector<AchievementNames>& achEarned) {
    _achivEarned = achEarned;
    StartRoutine(ShowEarned());
}

// The place for an in-game announcement; for now it only lets two frames pass.
Routine AchievementsDisplayController::ShowEarned() {
    co_await NextFrame{};
    co_await NextFrame{};
}

}  // namespace game
