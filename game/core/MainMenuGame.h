#pragma once
// The root of the menu scene: started once the menu has arrived; initialises the menu's
// controllers in a fixed order and shows its first screens, with the first-run and
// start-advertisement rules. It is also the scene's directory of controllers.

#include <memory>
#include <string>

#include "game/core/Interfaces.h"
#include "game/core/Singleton.h"

namespace game {

class ConfigDailyQuests;
class DailyQuestManager;
class DailyRewardsController;
class ExperienceConfig;
class ExperienceController;
class GarageController;
class LocationController;
class MissionController;
class RankIconsConfig;
class ShopCarController;
class UpgradeController;
struct CarShopConfig;
struct CarsConfig;
struct ColorConfig;
struct LocationConfig;
struct MissionsConfig;

class MainMenuGame : public Singleton<MainMenuGame>, public IGame {
public:
    // The scene's root is the instance from its creation on, so IsAwake() finds it.
    void Awake() override { SetInstance(this); }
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

    // The scene's controllers.
    DailyQuestManager* GetDailyQuestManager() const { return _dailyQuestManager.Get(); }
    GarageController* GetGarageController() const { return _garageController.Get(); }
    UpgradeController* GetUpgradeController() const { return _upgradeController.Get(); }
    ShopCarController* GetShopCarController() const { return _shopCarController.Get(); }
    LocationController* GetLocationController() const { return _locationController.Get(); }
    MissionController* GetMissionController() const { return _missionController.Get(); }
    ExperienceController* GetExperienceController() const { return _experienceController.Get(); }
    DailyRewardsController* RewardsController() const { return _dailyRewardsController.Get(); }

    // Designer data, in the order the start uses it.
    std::shared_ptr<const CarsConfig> _carsConfig;
    std::shared_ptr<const CarShopConfig> _carShopConfig;
    std::shared_ptr<const ColorConfig> _colorConfig;
    std::shared_ptr<const LocationConfig> _locationConfig;
    std::shared_ptr<const MissionsConfig> _missionsConfig;
    std::shared_ptr<const ConfigDailyQuests> _dailyQuestsConfig;
    std::shared_ptr<const ExperienceConfig> _experienceConfig;
    std::shared_ptr<const RankIconsConfig> _rankIconsConfig;
    Ref<GarageController> _garageController;
    Ref<UpgradeController> _upgradeController;
    Ref<ShopCarController> _shopCarController;
    Ref<LocationController> _locationController;
    Ref<MissionController> _missionController;
    Ref<DailyQuestManager> _dailyQuestManager;
    Ref<ExperienceController> _experienceController;
    Ref<DailyRewardsController> _dailyRewardsController;
    std::string _mainAudioClip = "music_menu";

    // Development: opened once the first fake loading is over ("settings", "career", ...).
    std::string openScreenOnStart;
    // Development drive or play: that city is loaded at once instead of the menu.
    std::string driveLocationOnStart;
    TypeModeEnum playModeOnStart = TypeModeEnum::FreeRide;
    int playMissionOnStart = 0;
    // Opens a screen by its development name; false for an unknown name.
    bool OpenScreenByName(const std::string& name);

private:
    void RateUsStep();
    static inline bool _startAdsShown = false;
    static inline int _enteringCounter = 0;
    int _startCount = 0;
    int _lastInterstitial = -1;
};

}  // namespace game
