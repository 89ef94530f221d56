/*
 * Loads the level thresholds from a config record into a shared, read-only table. The caller gets
 * an object even when loading fails, just with an empty table.
 */
#include "game/progress/ExperienceConfig.h"

#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {

std::shared_ptr<const ExperienceConfig> ExperienceConfig::Load() {
    auto config = std::make_shared<ExperienceConfig>();
    const auto json = engine::Resources::LoadConfig("ExperienceConfig");
    if (!json) {
        engine::Log::Error("Config record " + engine::Resources::ConfigFile("ExperienceConfig").string() +
                           " is missing or unreadable; every player stays at the first level");
        return config;
    }
    ConfigReader(*json, "ExperienceConfig").Read("_experienceLevel", config->_experienceLevel);
    const auto& table = config->_experienceLevel;
    // This only warns, and only about the first offender; the table stays in use. With {0, 100,
    // 100}, for instance, 100 experience leads straight to level 2.
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i] <= table[i - 1]) {
            engine::Log::Warning("Config record ExperienceConfig: level " + std::to_string(i) +
                                 " does not need more experience than the level before it");
            break;
        }
    }
    return config;
}

}  // namespace game
