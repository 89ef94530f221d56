#pragma once
// The fail screen: the title drops in, the buttons fade in after it; back to the menu or try
// the same mission again.

#include <string>
#include <vector>

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui

namespace game {

class VUIAnimator;

class ScreenFail : public GUIScreen {
public:
    static ScreenFail* Build(Transform& parent);

    void Awake() override;
    void Show() override;
    void Hide() override;

    void Menu();
    void Restart();

    Ref<ui::Button> menuButton;
    Ref<ui::Button> restartButton;
    Ref<VUIAnimator> panelTitleAnimator;
    std::vector<Ref<ui::CanvasGroup>> buttonsCanvasGroup;
    std::string buttonClickAudioClip = "click";
    std::string openScreenAudioClip = "fail";

private:
    bool _wired = false;
};

}  // namespace game
