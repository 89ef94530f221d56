#pragma once
// Placed in the menu scene: creates the global managers once per run, in a fixed order, and
// sets the frame rate, sleep and logging. Every later visit of the menu leaves them alone.

#include <memory>
#include <string>

#include "game/achievements/AchievementConfig.h"
#include "game/core/Engine.h"
#include "game/core/ProfileData.h"
#include "game/core/Types.h"

namespace game {

class ManagersCreator : public Component {
public:
    void Awake() override;

    const std::string& ProfileName() const { return _profileName; }

    // Designer fields.
    bool _isDebug = true;
    StateGameEnum _curStateGame = StateGameEnum::Menu;
    float _delayShowRateUs = 180.0f;
    std::string _musicAudioClip;  // none
    float _musicValue = 0.0f;
    std::string _profileName = "MainProfile";
    bool _clearProfile = false;
    std::shared_ptr<DefaultProfile> _defaultProfile;
    std::shared_ptr<const AchievementConfig> _achievementConfig;
};

}  // namespace game
