#include "game/core/MainMenuGame.h"

#include <array>
#include <utility>

#include "game/achievements/AchievementsController.h"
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

void MainMenuGame::StartGame() {
    ++_startCount;
    if (!driveLocationOnStart.empty()) {
        const auto location = ParseLocation(driveLocationOnStart);
        driveLocationOnStart.clear();
        if (location && *location != TypeLocationEnum::None) {
            GameManager* gm = GameManager::Instance();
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
    // The other menu controllers (shop, garage, locations, rewards, quests) start here as they
    // arrive.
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
            Ref<MainMenuGame> self(this);
            loading->Init([self] {
                if (self) self->OnFakeLoadingEnd();
            });
        } else {
            OnFakeLoadingEnd();
        }
    } else {
        OnFakeLoadingEnd();
    }
    CheckAchievements();
    ShowNewRankPopup();
}

void MainMenuGame::OnFakeLoadingEnd() {
    if (openScreenOnStart == "settings" && GUIController::IsAwake()) {
        openScreenOnStart.clear();
        if (ScreenTop* top = GUIController::Instance()->FoundScreen<ScreenTop>()) top->OpenSettings();
    }
    SettingsStore& settings = SettingsStore::Get();
    if (settings.HasKey("FirstAppLoading")) {
        if (_startAdsShown) {
            _lastInterstitial = static_cast<int>(InterstitialType::Interstitial);
            RateUsStep();
            return;
        }
        _lastInterstitial = static_cast<int>(InterstitialType::InterstitialStart);
    } else {
        settings.SetInt("FirstAppLoading", 1);
        settings.Save();
    }
    _startAdsShown = true;
    RateUsStep();
}

void MainMenuGame::RateUsStep() {
    ++_enteringCounter;
    if (_enteringCounter > 1) DebugLogger::Log("Need ShowRateUS", Color::Green());
}

void MainMenuGame::CheckAchievements() {
    const MissionController* missions = _missionController.Get();
    if (!missions) {
        Log::Error("MainMenuGame has no mission controller: finished cities cannot count for their achievements");
        return;
    }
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
        if (count > 0 && profile->GetCountFinish(location) >= count) achievements->Increment(statistic, 1);
    }
    const int all = missions->GetCountMission();
    if (all > 0 && profile->GetCountCompletedMission() >= all) {
        achievements->Increment(StatisticValues::FinishAllRace, 1);
    }
}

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
    settings.SetInt("NewRank", -1);
    settings.Save();
}

}  // namespace game
