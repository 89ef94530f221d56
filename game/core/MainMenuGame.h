#pragma once
// The root of the menu scene: started once the menu has arrived; initialises the menu's
// controllers and shows its first screens, with the first-run and start-advertisement rules.

#include <string>

#include <memory>

#include "game/core/Interfaces.h"
#include "game/core/Singleton.h"

namespace game {

class ExperienceConfig;
class ExperienceController;
class MissionController;
struct MissionsConfig;
class RankIconsConfig;

class MainMenuGame : public Singleton<MainMenuGame>, public IGame {
public:
    void StartGame() override;

    // What the end of the fake loading does: bottom bar, start advertisement, rate-us request.
    void OnFakeLoadingEnd();
    // Every city whose career is finished, and the whole career once it is, adds 1 to its
    // achievement counter, at every menu entry.
    void CheckAchievements();
    void ShowNewRankPopup();

    int StartCount() const { return _startCount; }
    static bool StartAdsShown() { return _startAdsShown; }
    static int EnteringCounter() { return _enteringCounter; }
    // The interstitial type requested at the last menu entry (-1: none).
    int LastInterstitialRequest() const { return _lastInterstitial; }
    static void ResetRunState() {
        _startAdsShown = false;
        _enteringCounter = 0;
    }

    std::string _mainAudioClip = "music_menu";
    std::shared_ptr<const ExperienceConfig> _experienceConfig;
    std::shared_ptr<const RankIconsConfig> _rankIconsConfig;
    Ref<ExperienceController> _experienceController;
    ExperienceController* GetExperienceController() const { return _experienceController.Get(); }
    std::shared_ptr<const MissionsConfig> _missionsConfig;
    Ref<MissionController> _missionController;
    MissionController* GetMissionController() const { return _missionController.Get(); }
    std::string openScreenOnStart;  // "settings": opened after the first fake loading
    std::string driveLocationOnStart;  // development drive or play: that city is loaded at once
    TypeModeEnum playModeOnStart = TypeModeEnum::FreeRide;
    int playMissionOnStart = 0;

private:
    void RateUsStep();
    static inline bool _startAdsShown = false;
    static inline int _enteringCounter = 0;
    int _startCount = 0;
    int _lastInterstitial = -1;
};

}  // namespace game
