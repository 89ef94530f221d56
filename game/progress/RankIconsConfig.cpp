/*
 * Loads the rank sprite names from their JSON record into a new shared, read-only config on each
 * call.
 */
#include "game/progress/RankIconsConfig.h"

#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {

std::shared_ptr<const RankIconsConfig> RankIconsConfig::Load() {
    auto config = std::make_shared<RankIconsConfig>();
    const auto json = engine::Resources::LoadConfig("RankIconsConfig");
    if (!json) {
        engine::Log::Error("Config record " + engine::Resources::ConfigFile("RankIconsConfig").string() +
                           " is missing or unreadable; ranks show no icons");
        // Still a valid object with an empty list, so callers need no null check.
        return config;
    }
    ConfigReader(*json, "RankIconsConfig").Read("sprite", config->sprite);
    return config;
}

}  // namespace game
