#pragma once
// Asked when the player goes back from the menu's main view: leave the game, or stay.

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
}

namespace game {

class ScreenPopupQuit : public GUIScreen {
public:
    static ScreenPopupQuit* Build(Transform& parent);

    void Awake() override;
    void OnShow() override;
    void BackButton() override { Stay(); }

    void Quit();
    void Stay();

    Ref<ui::Button> _quitButton;
    Ref<ui::Button> _stayButton;
    std::string _buttonClickAudioClip = "click";

private:
    bool _wired = false;
};

}  // namespace game
