#pragma once
// The pause screen: pushed by the HUD's pause button; the game stays paused while it shows.

#include <string>

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
}

namespace game {

class ScreenPause : public GUIScreen {
public:
    static ScreenPause* Build(Transform& parent);

    void Awake() override;
    void Show() override;
    void BackButton() override { Continue(); }

    void Continue();
    void Restart();
    void Menu();
    void Setting();

    Ref<ui::Button> menuButton;
    Ref<ui::Button> settingButton;
    Ref<ui::Button> continueButton;
    Ref<ui::Button> restartButton;
    std::string buttonClickAudioClip = "click";

private:
    bool _wired = false;
};

}  // namespace game
