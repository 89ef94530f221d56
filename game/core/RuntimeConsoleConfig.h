#pragma once
// Run-time switches, read from data/config/RuntimeConsoleConfig.json. May be missing.

#include <memory>

namespace game {

struct RuntimeConsoleConfig {
    bool DisableLogs = true;
    bool DisableAds = false;
    bool UnlockAll = false;

    // Reads the record; nothing when it is missing or unreadable (which is logged).
    static std::shared_ptr<const RuntimeConsoleConfig> Load();
};

}  // namespace game
