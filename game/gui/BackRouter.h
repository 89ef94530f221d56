#pragma once
// Escape (gamepad B) goes to the topmost shown screen of the scene, which decides what back
// means there: popups close, the pause panel continues, driving pauses, the menu walks back
// one screen and asks before quitting at its top. Put it on the screen manager's object.

#include "game/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace game {

class BackRouter : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Hands back to the topmost shown screen; false when no screen is shown.
    static bool Back();

private:
    ui::EventSystem* _events = nullptr;
    ui::EventSystem::BackToken _token = 0;
};

}  // namespace game
