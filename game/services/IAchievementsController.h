#pragma once
// What the game-services layer needs of an achievement and of the achievements controller:
// the achievement's identifiers in the networks, found by the achievement's member name.

#include <string>
#include <string_view>

namespace game {

class IAchievement {
public:
    virtual ~IAchievement() = default;
    virtual const std::string& GooglePlayServiceId() const = 0;
    virtual const std::string& GameCenterId() const = 0;
};

class IAchievementsController {
public:
    virtual ~IAchievementsController() = default;
    // False, with `foundAchievement` set to none, when no configured achievement has that name.
    virtual bool TryGetAchievement(std::string_view achievementId, const IAchievement*& foundAchievement) const = 0;
};

}  // namespace game
