#include "game/core/MainMenuGame.h"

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
    // The other menu controllers (missions, shop, garage, locations, rewards, quests) start here
    // as they arrive.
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

// Counts finished locations towards their achievements; needs the mission catalogue and the
// achievements controller, and does nothing until they exist.
void MainMenuGame::CheckAchievements() {}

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
