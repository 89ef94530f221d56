/*
 * Brings the menu up in two stages. StartGame either hands a requested city to the GameManager and
 * leaves, or gives the controllers their data and shows the top bar and the loading screen.
 * OnFakeLoadingEnd follows as that screen's callback, or at once when there is no such screen. The
 * advertisement flag and the entry counter are static, so they carry over from one menu object to
 * the next within a run, while "FirstAppLoading" and "NewRank" are kept in the settings store.
 */
#include "game/core/MainMenuGame.h"

#include <array>
#include <utility>

#include "game/achievements/AchievementsController.h"
#include "game/ads/AdmobController.h"
#include "game/car/GarageController.h"
#include "game/car/ShopCarController.h"
#include "game/car/UpgradeController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenPopupQuit.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/LocationController.h"
#include "game/progress/DailyRewardsController.h"
#include "game/quests/DailyQuestManager.h"
#include "game/services/RateUsManager.h"
#include "game/core/DataManager.h"
#include "game/core/DebugLogger.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBridge.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/missions/MissionController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenTop.h"
#include "game/progress/ExperienceController.h"
#include "game/progress/ScreenPopupNewRank.h"

namespace game {

// Each controller is optional here: an empty reference skips its own step and the rest of the
// start goes on.
void MainMenuGame::StartGame() {
    ++_startCount;
    if (!driveLocationOnStart.empty()) {
        const auto location = ParseLocation(driveLocationOnStart);
        // Emptied before the result is checked, so the request is spent either way: an unknown
        // name or None falls through to the normal menu and is not tried again.
        driveLocationOnStart.clear();
        if (location && *location != TypeLocationEnum::None) {
            GameManager* gm = GameManager::Instance();
            // LoadLevel takes no arguments, so the city, the mode and the mission index have to be
            // stored first.
            gm->SetLocation(*location);
            gm->SetGameMode(playModeOnStart);
            gm->SetIndexMission(playMissionOnStart);
            gm->LoadLevel();
            return;
        }
    }
    SoundBridge::PlayMusic(_mainAudioClip, 1.0f, true, true, 0.0f, 0.0f);
    if (ExperienceController* xp = _experienceController.Get()) xp->Init(_experienceConfig, _rankIconsConfig);
    if (MissionController* missions = _missionController.Get()) missions->Init(_missionsConfig);
    if (ShopCarController* shop = _shopCarController.Get()) shop->carsConfig = _carShopConfig;
    if (UpgradeController* upgrades = _upgradeController.Get()) upgrades->colorConfig = _colorConfig;
    if (GarageController* garage = _garageController.Get()) garage->Init(_carsConfig);
    if (LocationController* locations = _locationController.Get()) locations->Init(_locationConfig);
    if (DailyRewardsController* rewards = _dailyRewardsController.Get()) rewards->Init();
    if (DailyQuestManager* quests = _dailyQuestManager.Get()) quests->Init(_dailyQuestsConfig);
    GUIController* gui = GUIController::IsAwake() ? GUIController::Instance() : nullptr;
    // A mission that could not be played sent the player back here: say why.
    if (const std::string message = MissionController::TakePendingMenuMessage(); !message.empty()) {
        if (CustomToast* toast = engine::FindObjectOfType<CustomToast>()) toast->Show(message);
    }
    if (gui) {
        if (ScreenTop* top = gui->FoundScreen<ScreenTop>()) {
            top->Init(_experienceController.Get());
            gui->ShowScreen(*top, false);
        }
        ScreenFakeLoading* loading = gui->FoundScreen<ScreenFakeLoading>();
        if (loading) {
            gui->ShowScreen(*loading, false);
            // The callback runs later and may outlive this object, so it holds a Ref and tests it
            // instead of capturing a bare this.
            Ref<MainMenuGame> self(this);
            loading->Init([self] {
                if (self) self->OnFakeLoadingEnd();
            });
        } else {
            gui->ShowScreen<ScreenFakeLoading>(false);  // reports the missing screen
            // Without a loading screen nobody would call back, so the second stage is run
            // directly; otherwise the bottom bar and the advertisement step would never come.
            OnFakeLoadingEnd();
        }
    } else {
        OnFakeLoadingEnd();
    }
    // These two do not wait for the loading screen: when it is shown, they run before its callback
    // unless Init calls back at once.
    CheckAchievements();
    ShowNewRankPopup();
}

void MainMenuGame::OnFakeLoadingEnd() {
    if (GUIController::IsAwake()) GUIController::Instance()->ShowScreen<ScreenBottom>(false);
    if (!openScreenOnStart.empty()) {
        // A moved-from string has an unspecified value, so it is also cleared; the request then
        // counts for one loading only.
        const std::string name = std::move(openScreenOnStart);
        openScreenOnStart.clear();
        if (!OpenScreenByName(name)) Log::Warning("There is no screen called " + name + " to open");
    }
    SettingsStore& settings = SettingsStore::Get();
    AdmobController* ads = AdmobController::Instance();
    // Three cases. With no stored key, as on a first launch, no advertisement is requested and the
    // key is written. With the key but a fresh run, InterstitialStart is requested. On later
    // entries of the same run the flag is set, so it is Interstitial. Each case ends in
    // RateUsStep.
    if (settings.HasKey("FirstAppLoading")) {
        if (_startAdsShown) {
            _lastInterstitial = static_cast<int>(InterstitialType::Interstitial);
            ads->ShowInterstitial(InterstitialType::Interstitial);
            RateUsStep();
            return;
        }
        _lastInterstitial = static_cast<int>(InterstitialType::InterstitialStart);
        ads->ShowInterstitial(InterstitialType::InterstitialStart);
    } else {
        settings.SetInt("FirstAppLoading", 1);
        settings.Save();
    }
    _startAdsShown = true;
    RateUsStep();
}

// The first entry of a run only raises the counter from 0 to 1; from the second entry on, the
// rating request is made each time.
void MainMenuGame::RateUsStep() {
    ++_enteringCounter;
    if (_enteringCounter <= 1) return;
    DebugLogger::Log("Need ShowRateUS", Color::Green());
    RateUsManager::Instance()->ShowRateUs();
}

// Also returns false when the interface is not awake or either bar is missing, so the caller's
// warning appears in those cases too.
bool MainMenuGame::OpenScreenByName(const std::string& name) {
    if (!GUIController::IsAwake()) return false;
    GUIController* gui = GUIController::Instance();
    ScreenTop* top = gui->FoundScreen<ScreenTop>();
    ScreenBottom* bottom = gui->FoundScreen<ScreenBottom>();
    if (!top || !bottom) return false;
    // As the player would get there: through the bars' own buttons.
    if (name == "settings") {
        top->OpenSettings();
    } else if (name == "addmoney") {
        top->AddMoney();
    } else if (name == "quit") {
        gui->ShowScreen<ScreenPopupQuit>(false);
    } else if (name == "cars") {
        bottom->OnCarsButton();
    } else if (name == "quests") {
        bottom->OnDailyQuestButton();
    } else if (name == "freeride") {
        bottom->OnFreeRideButton();
    } else if (name == "career" || name == "mission" || name == "unlock") {
        bottom->OnCareerButton();
        ScreenLobbyCareer* lobby = gui->FoundScreen<ScreenLobbyCareer>();
        // "career" is done once the lobby is found. "mission" goes on to press the button of
        // Location1 and "unlock" that of Location2; if no such button is offered, the lobby stays
        // open and the result is still true.
        if (!lobby || name == "career") return lobby != nullptr;
        const TypeLocationEnum city = name == "mission" ? TypeLocationEnum::Location1 : TypeLocationEnum::Location2;
        for (LocationButton* button : lobby->OfferedButtons()) {
            if (button->TypeLocation() == city) button->SelectLocation();
        }
    } else {
        return false;
    }
    return true;
}

// Compares the finished missions in the profile with the number in the catalogue: with 10 missions
// in a city, 9 finished add nothing and 10 add 1 to its statistic.
void MainMenuGame::CheckAchievements() {
    const MissionController* missions = _missionController.Get();
    if (!missions) {
        Log::Error("MainMenuGame has no mission controller: finished cities cannot count for their achievements");
        return;
    }
    // Pairs each city with the statistic it feeds; a city left out of this table earns nothing for
    // itself but still counts in the total below.
    static constexpr std::array<std::pair<TypeLocationEnum, StatisticValues>, 4> kCities{{
        {TypeLocationEnum::Location1, StatisticValues::FinishRaceLoc1},
        {TypeLocationEnum::Location2, StatisticValues::FinishRaceLoc2},
        {TypeLocationEnum::Location3, StatisticValues::FinishRaceLoc3},
        {TypeLocationEnum::Location4, StatisticValues::FinishRaceLoc4},
    }};
    DataManager* profile = DataManager::Instance();
    AchievementsController* achievements = AchievementsController::Instance();
    // A city, or a catalogue, without missions has nothing to finish: it earns nothing.
    for (const auto& [location, statistic] : kCities) {
        const int count = missions->GetCountMissionLocation(location);
        // Without the count test an empty city would pass, since 0 finished is >= 0 missions.
        if (count > 0 && profile->GetCountFinish(location) >= count) achievements->Increment(statistic, 1);
    }
    const int all = missions->GetCountMission();
    if (all > 0 && profile->GetCountCompletedMission() >= all) {
        achievements->Increment(StatisticValues::FinishAllRace, 1);
    }
}

// The stored value serves only as a flag: a missing key reads as -1, and anything up to 0 means no
// news. The number and icon shown come from the experience controller, so StartGame has to
// initialise that first.
void MainMenuGame::ShowNewRankPopup() {
    SettingsStore& settings = SettingsStore::Get();
    if (settings.GetInt("NewRank", -1) <= 0) return;
    ExperienceController* xp = _experienceController.Get();
    GUIController* gui = GUIController::IsAwake() ? GUIController::Instance() : nullptr;
    if (xp && gui) {
        if (ScreenPopupNewRank* popup = gui->FoundScreen<ScreenPopupNewRank>()) {
            popup->UpdateView(xp->LevelNumber(), xp->GetRankIcon(xp->LevelNumber()));
            gui->ShowScreen(*popup, false);
        }
    }
    // Cleared outside the popup branch, so the flag goes even when there was no popup to show, and
    // one rank is not announced at every entry.
    settings.SetInt("NewRank", -1);
    settings.Save();
}

}  // namespace game
