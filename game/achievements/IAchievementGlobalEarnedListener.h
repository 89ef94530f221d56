#pragma once
// Told when increments earn achievements: the names earned by one increment, in record order.

#include <vector>

#include "game/core/Types.h"

namespace game {

class IAchievementGlobalEarnedListener {
public:
    virtual ~IAchievementGlobalEarnedListener() = default;
    virtual void AchievementsEarned(const std::vector<AchievementNames>& achEarned) = 0;
};

}  // namespace game
