/*
 * Runs the lobby in which picking a city only brings in the Play button, and Play then starts the
 * level. The city passes from SelectLocation to Play through GameManager, so nothing is stored
 * here.
 */
#include "game/missions/screens/ScreenLobbyFreeRide.h"

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/services/AnalyticsEventsBus.h"
#include "platform/ui/Button.h"

namespace game {

ScreenLobbyFreeRide* ScreenLobbyFreeRide::Build(Transform& parent) {
    const Layout layout = BuildLayout(parent, "ScreenLobbyFreeRide", "free_ride", false);
    auto* screen = layout.go->AddComponent<ScreenLobbyFreeRide>();
    screen->Attach(layout);
    return screen;
}

void ScreenLobbyFreeRide::Hide() {
    ScreenLobby::Hide();
    RestoreBottomBar();
}

void ScreenLobbyFreeRide::SelectLocation(TypeLocationEnum location) {
    GameManager::Instance()->SetLocation(location);
    UpdateButtons();
    screens::SetAnimator(playButtonAnimator, 1);
    if (ui::Button* play = playButton.Get()) FocusFromKeyboard(play->GetGameObject());
}

// The click sounds even when no city is chosen, but nothing else happens then. Fuel, mode and
// mission index are all set before LoadLevel, and the city is read beforehand for the event sent
// afterwards.
void ScreenLobbyFreeRide::Play() {
    screens::Click(buttonClickAudioClip);
    if (!HasLocation()) return;
    const TypeLocationEnum location = ChosenLocation();
    DataManager::Instance()->SetFuel(1.0f, true);
    GameManager* gm = GameManager::Instance();
    gm->SetGameMode(TypeModeEnum::FreeRide);
    gm->SetIndexMission(0);
    gm->LoadLevel();
    AnalyticsEventsBus::SendStartFreeRideEvent(location);
}

}  // namespace game
