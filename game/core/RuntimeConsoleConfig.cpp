/*
 * Turns the RuntimeConsoleConfig record into a shared read-only object, or null when there is no
 * record or it is not a JSON object, so callers must check the result before using a switch.
 */
#include "game/core/RuntimeConsoleConfig.h"

#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {

std::shared_ptr<const RuntimeConsoleConfig> RuntimeConsoleConfig::Load() {
    const auto json = engine::Resources::LoadConfig("RuntimeConsoleConfig");
    if (!json) return nullptr;
    const ConfigReader r(*json, "RuntimeConsoleConfig");
    if (!r.IsObject()) {
        engine::Log::Error("Config record RuntimeConsoleConfig is not a JSON object; it is ignored");
        return nullptr;
    }
    auto config = std::make_shared<RuntimeConsoleConfig>();
    r.Read("DisableLogs", config->DisableLogs);
    r.Read("DisableAds", config->DisableAds);
    r.Read("UnlockAll", config->UnlockAll);
    return config;
}

}  // namespace game
