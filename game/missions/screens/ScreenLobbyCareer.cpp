/*
 * Runs the lobby in which picking a city leads straight to its mission screen. SelectLocation and
 * Play both end in OpenMission, which sets the career mode, fills ScreenMission and pushes it. The
 * changeBottom flag links Show, OpenMission and Hide: it tells a hide caused by going on to the
 * mission from one that leaves the lobby.
 */
#include "game/missions/screens/ScreenLobbyCareer.h"

#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/ScreenMission.h"
#include "game/missions/screens/ScreenParts.h"

namespace game {

ScreenLobbyCareer* ScreenLobbyCareer::Build(Transform& parent) {
    const Layout layout = BuildLayout(parent, "ScreenLobbyCareer", "career", true);
    auto* screen = layout.go->AddComponent<ScreenLobbyCareer>();
    screen->Attach(layout);
    return screen;
}

bool ScreenLobbyCareer::CanOffer(TypeLocationEnum location) {
    MainMenuGame* root = MenuRoot();
    MissionController* missions = root ? root->GetMissionController() : nullptr;
    const MissionsConfig* catalogue = missions ? missions->GetMissionsConfig().get() : nullptr;
    std::string problem;
    if (!catalogue) {
        problem = "the menu has no mission catalogue";
    } else {
        const MissionData* data = nullptr;
        // The first entry for the city decides. If the catalogue listed it twice, an empty first
        // entry would leave the city out even when the second had missions.
        for (const MissionData& d : catalogue->_missionData) {
            if (d._typeLocation == location) {
                data = &d;
                break;
            }
        }
        if (!data) {
            problem = "the mission catalogue has no entry for it";
        } else if (data->_missionsInformation.empty()) {
            problem = "it has no missions";
        }
    }
    if (problem.empty()) return true;
    // Each show asks again, but insert reports true only the first time, so a city is logged once
    // per lobby object, even if the reason later changes.
    if (_reported.insert(location).second) {
        Log::Error("Career: " + std::string(EnumName(location)) + " is left out of the lobby, " + problem);
    }
    return false;
}

void ScreenLobbyCareer::Show() {
    ScreenLobby::Show();
    changeBottom = true;
}

void ScreenLobbyCareer::Hide() {
    ScreenLobby::Hide();
    if (changeBottom) RestoreBottomBar();
}

void ScreenLobbyCareer::SelectLocation(TypeLocationEnum location) {
    GameManager::Instance()->SetLocation(location);
    UpdateButtons();
    if (HasLocation()) OpenMission();
}

void ScreenLobbyCareer::Play() {
    screens::Click(buttonClickAudioClip);
    if (HasLocation()) OpenMission();
}

void ScreenLobbyCareer::OpenMission() {
    GameManager::Instance()->SetGameMode(TypeModeEnum::Career);
    // Cleared before the push, so that if the push hides this lobby, Hide leaves the bottom bar
    // alone. The next Show sets it again.
    changeBottom = false;
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    ScreenMission* mission = gui->FoundScreen<ScreenMission>();
    if (!mission) {
        Log::Warning("Screen " + FullTypeName<ScreenMission>() + " not found!");
        return;
    }
    // Has to follow the choice of city, which it reads from GameManager, and comes before the push
    // so the texts are filled when the screen appears.
    mission->Init();
    gui->PushScreen(*mission, false);
}

void RestoreBottomBar() {
    if (!GUIController::IsAwake()) return;
    if (ScreenBottom* bottom = GUIController::Instance()->FoundScreen<ScreenBottom>()) {
        bottom->ShowProgress(false);
        bottom->ShowButtons(true);
    }
}

}  // namespace game
