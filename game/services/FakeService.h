#pragma once
// The offline game service: every player counts as signed in, and reports only go to the log.
// Until the desktop has a game-services network of its own, sign-in makes this the active
// service.

#include "game/services/IGameService.h"

namespace game {

class FakeService : public IGameService {
public:
    // Logs "Fake auth service!" and answers true at once.
    void Auth(std::function<void(bool)> onComplete, bool silent) override;
    bool IsAuthenticated() const override { return true; }
    Routine ReportAchievementProgress(std::string achievementId, float percent) override;
    Routine ActivateAchievement(std::string achievementId) override;
    // Answers with no list.
    Routine GetListAchievements(AchievementListResult result) override;
};

}  // namespace game
