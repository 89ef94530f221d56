#include "game/gui/BackRouter.h"

#include "game/gui/GUIController.h"

namespace game {

void BackRouter::OnEnable() {
    ui::EventSystem* events = ui::EventSystem::Current();
    if (!events) return;
    _events = events;
    _token = events->SubscribeBack([] { return Back(); });
}

void BackRouter::OnDisable() {
    if (_token && _events == ui::EventSystem::Current()) _events->UnsubscribeBack(_token);
    _token = 0;
    _events = nullptr;
}

bool BackRouter::Back() {
    if (!GUIController::IsAwake()) return false;
    const std::vector<GUIScreen*> screens = GUIController::Instance()->Screens();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        if (*it && (*it)->IsShowed()) {
            (*it)->BackButton();
            return true;
        }
    }
    return false;
}

}  // namespace game
