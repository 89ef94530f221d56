/*
 * Initialises the global managers on the first menu visit, handing each its designer fields.
 */
#include "game/core/ManagersCreator.h"

#include "game/achievements/AchievementsController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/RuntimeConsoleConfig.h"
#include "game/localization/DTextSource.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RateUsManager.h"

namespace game {

void ManagersCreator::Awake() {
    // GameManager stands for the whole group: once it is awake, the profile and the settings below
    // are left untouched too.
    if (GameManager::IsAwake()) return;

    // Read first because the profile's Init takes the language.
    const std::string language = DLocalizationManager::Instance()->Language();
    DataManager::Instance()->Init(_profileName, _clearProfile, _defaultProfile, language);

    const std::shared_ptr<const RuntimeConsoleConfig> runtimeConfig = RuntimeConsoleConfig::Load();
    GameManager::Instance()->Init(_isDebug, _curStateGame, _musicAudioClip, _musicValue, runtimeConfig);
    AchievementsController::Instance()->Init(_achievementConfig);
    RateUsManager::Instance()->Init(_delayShowRateUs);
    AnalyticsManager::Instance()->Init();

    Application::SetSleepTimeout(Application::kNeverSleep);
    Application::SetTargetFrameRate(60);
    // The runtime configuration may be null; logging then stays on, as it does when DisableLogs is
    // false.
    Log::SetEnabled(!runtimeConfig || !runtimeConfig->DisableLogs);
}

}  // namespace game
