#pragma once
// A game-services network as the game sees it: sign-in, whether the player is signed in, and
// achievement progress. Percent values are fractions 0 ... 1 on this side; a service converts
// them to what its network expects. The achievement is named by its `AchievementNames` member
// ("FinishAllRace"); the service looks the network's identifier up through the achievements
// controller of the game-services manager.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Engine.h"

namespace game {

// One achievement as the network keeps it for the player.
struct NetworkAchievement {
    std::string id;  // the network's identifier
    double percentCompleted = 0.0;  // 0 ... 100
    bool completed = false;
};

// No list at all (signed out, or the network did not answer) is not the same as an empty one.
using AchievementListResult = std::function<void(std::optional<std::vector<NetworkAchievement>>)>;

class IGameService {
public:
    virtual ~IGameService() = default;

    // Signs the player in; `onComplete` (may be empty) hears whether it worked. A silent
    // sign-in must not put anything on screen.
    virtual void Auth(std::function<void(bool)> onComplete, bool silent) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The three below run as routines of the game-services manager; ids are taken by value
    // because a routine outlives the caller's string. A report or activation ends once the
    // network has answered it.
    virtual Routine ReportAchievementProgress(std::string achievementId, float percent) = 0;
    // Reveals a hidden achievement (progress 0).
    virtual Routine ActivateAchievement(std::string achievementId) = 0;
    virtual Routine GetListAchievements(AchievementListResult result) = 0;
};

}  // namespace game
