#pragma once
// Listens for newly earned achievements on behalf of the interface. It keeps the last names it
// was told of; earned achievements are shown to the player by the game-services network's own
// achievements screen, so nothing is drawn here yet.

#include <vector>

#include "game/achievements/IAchievementGlobalEarnedListener.h"
#include "game/core/Engine.h"

namespace game {

class AchievementsDisplayController : public Component, public IAchievementGlobalEarnedListener {
public:
    // Becomes the achievements controller's listener.
    void Init();
    void AchievementsEarned(const std::vector<AchievementNames>& achEarned) override;

    const std::vector<AchievementNames>& AchivEarned() const { return _achivEarned; }

    void OnDestroy() override;

private:
    Routine ShowEarned();

    std::vector<AchievementNames> _achivEarned;
};

}  // namespace game
