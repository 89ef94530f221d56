#pragma once
// One row of the achievements progress table.

#include "game/achievements/AchievementInfo.h"

namespace game {

struct AchievementData {
    AchievementInfo Info;
    bool Earned = false;
    int Value = 0;         // the watched counter
    float Percent = 0.0f;  // min(Value / limit, 1)
};

}  // namespace game
