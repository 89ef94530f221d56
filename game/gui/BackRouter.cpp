/*
 * Links the interface's event system with the screen manager and the game state. BackRouter
 * subscribes on enable and offers each back request to the screens until a shown one takes it.
 * NavigationMode turns arrow focus on when enabled, or lets every game state change it hears
 * decide. Both undo their registration when disabled.
 */
#include "game/gui/BackRouter.h"

#include "game/core/GameManager.h"
#include "game/gui/GUIController.h"

namespace game {

void BackRouter::OnEnable() {
    ui::EventSystem* events = ui::EventSystem::Current();
    if (!events) return;
    _events = events;
    _token = events->SubscribeBack([] { return Back(); });
}

void BackRouter::OnDisable() {
    // The stored pointer is only compared until it proves to be the current system, so one that
    // has been replaced is never called.
    if (_token && _events == ui::EventSystem::Current()) _events->UnsubscribeBack(_token);
    _token = 0;
    _events = nullptr;
}

bool BackRouter::Back() {
    if (!GUIController::IsAwake()) return false;
    // Walked from its end, the drawing order gives the screen on top the first chance.
    const std::vector<GUIScreen*> screens = GUIController::Instance()->Screens();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        if (*it && (*it)->IsShowed()) {
            (*it)->BackButton();
            return true;
        }
    }
    return false;
}

void NavigationMode::OnEnable() {
    if (followGameState && GameManager::IsAwake()) {
        GameManager::Instance()->AddChangeStateListener(this);
        _listening = true;
        // The present state is applied by hand, as the focus would otherwise wait for the next
        // change.
        OnChangeStateGame(GameManager::Instance()->CurrentStateGame());
        return;
    }
    if (ui::EventSystem* events = ui::EventSystem::Current()) events->SetArrowsStartFocus(true);
}

void NavigationMode::OnDisable() {
    if (_listening && GameManager::IsAwake()) GameManager::Instance()->RemoveChangeStateListener(this);
    _listening = false;
    if (ui::EventSystem* events = ui::EventSystem::Current()) events->SetArrowsStartFocus(false);
}

void NavigationMode::OnChangeStateGame(StateGameEnum newState) {
    ui::EventSystem* events = ui::EventSystem::Current();
    if (!events) return;
    const bool driving = newState == StateGameEnum::Game;
    events->SetArrowsStartFocus(!driving);
    // A button focused on the pause panel must not keep the arrows once the car drives again.
    if (driving) events->SetFocus(nullptr);
}

}  // namespace game
