#pragma once
// The achievements record (data/config/AchievementConfig.json): every achievement the game
// knows, in display order, at most one per name.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/achievements/AchievementInfo.h"

namespace game {

// "FinishAllRace" -> AchievementNames::FinishAllRace; none for anything else.
std::optional<AchievementNames> ParseAchievementName(std::string_view name);

struct AchievementConfig {
    std::vector<AchievementInfo> _achievements;

    const std::vector<AchievementInfo>& Achievements() const { return _achievements; }

    // The first achievement named `id`; false, and an empty record, when there is none.
    bool TryGetValue(std::string_view id, AchievementInfo& foundInfo) const;

    // Reads the record; rows with an unknown name or counter, a limit below 1 or a name already
    // listed are reported and skipped. A missing record gives no achievements, reported once.
    static std::shared_ptr<const AchievementConfig> Load();
};

}  // namespace game
