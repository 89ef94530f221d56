#pragma once
// The rank icons (data/config/RankIconsConfig.json): icon k, a sprite name, belongs to levels
// 5k to 5k + 4.

#include <memory>
#include <string>
#include <vector>

namespace game {

struct RankIconsConfig {
    std::vector<std::string> sprite;

    const std::vector<std::string>& RankIcons() const { return sprite; }

    // Reads the record; a missing or broken record gives no icons, reported once.
    static std::shared_ptr<const RankIconsConfig> Load();
};

}  // namespace game
