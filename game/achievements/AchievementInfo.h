#pragma once
// One achievement, a row of the achievements record: the counter it watches, the value at which
// it is earned, its texts and icon, and its identifiers in the game-services networks.

#include <string>

#include "game/core/Types.h"
#include "game/services/IAchievementsController.h"

namespace game {

class AchievementInfo : public IAchievement {
public:
    AchievementNames _id = AchievementNames::WinFirstRace;
    StatisticValues _statValue = StatisticValues::WinFirstRace;
    int _limit = 1;  // earned when the counter reaches it; at least 1 in a valid record
    std::string _titleKey;
    std::string _descriptionKey;
    std::string _googlePlayServiceId;  // account-specific, set by designers
    std::string _gameCenterServiceId;
    int _reward = 0;  // designer value; nothing in the game pays it
    int _currentValue = 0;  // the watched counter's latest value, kept by the controller
    std::string _iconSprite;

    AchievementNames Id() const { return _id; }
    StatisticValues StatValue() const { return _statValue; }
    int Limit() const { return _limit; }
    const std::string& TitleKey() const { return _titleKey; }
    const std::string& DescriptionKey() const { return _descriptionKey; }
    int Reward() const { return _reward; }
    const std::string& IconSprite() const { return _iconSprite; }
    int CurrentValue() const { return _currentValue; }
    void SetCurrentValue(int value) { _currentValue = value; }

    const std::string& GooglePlayServiceId() const override { return _googlePlayServiceId; }
    const std::string& GameCenterId() const override { return _gameCenterServiceId; }
};

// How far `value` is towards `limit`, 0 ... 1.
inline float AchievementPercent(int value, int limit) {
    if (limit <= 0) return 1.0f;
    const float p = static_cast<float>(value) / static_cast<float>(limit);
    return p < 1.0f ? p : 1.0f;
}

}  // namespace game
