#pragma once
// The level table (data/config/ExperienceConfig.json): entry i is the total experience at which
// level i begins. The last entry starts the top level and caps the total.

#include <memory>
#include <vector>

namespace game {

struct ExperienceConfig {
    std::vector<int> _experienceLevel;

    const std::vector<int>& ExperienceLevel() const { return _experienceLevel; }

    // Reads the record; a missing or broken record gives an empty table, reported once.
    static std::shared_ptr<const ExperienceConfig> Load();
};

}  // namespace game
