#pragma once
// A game-services network as the game sees it: whether the player is signed in, and reports of
// achievement progress. Percent values are fractions 0 ... 1 on this side; a service converts
// them to what its network expects. The achievement is named by its `AchievementNames` member
// ("FinishAllRace"); the service looks the network's identifier up through the achievements
// controller.

#include <string>

#include "game/core/Engine.h"

namespace game {

class IGameService {
public:
    virtual ~IGameService() = default;

    virtual bool IsAuthenticated() const = 0;
    // Runs as a routine of the game-services manager; the id is taken by value because the
    // routine outlives the caller's string.
    virtual Routine ReportAchievementProgress(std::string achievementId, float percent) = 0;
};

}  // namespace game
