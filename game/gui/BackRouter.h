#pragma once
// Escape (gamepad B) goes to the topmost shown screen of the scene, which decides what back
// means there: popups close, the pause panel continues, driving pauses, the menu walks back
// one screen and asks before quitting at its top. Put it on the screen manager's object.

#include "game/core/Engine.h"
#include "game/core/Interfaces.h"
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

// Arrow keys and the stick move the interface's focus while nobody drives: always in the menu,
// and in a city whenever the game state is not Game (pause, countdown, win and fail screens),
// so the car keeps its keys on the road. Put it on the screen manager's object.
class NavigationMode : public Component, public IChangeStateGame {
public:
    bool followGameState = false;  // false: the focus always takes the arrows

    void OnEnable() override;
    void OnDisable() override;
    void OnChangeStateGame(StateGameEnum newState) override;

private:
    bool _listening = false;
};

}  // namespace game
