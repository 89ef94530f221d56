#pragma once
// The menu's top bar: the back button while screens are stacked, the settings button otherwise.
// (Money and experience meters join it with the lobbies.)

#include <string>

#include "game/gui/GUIScreen.h"
#include "game/progress/ExperienceViewer.h"

namespace ui {
class Button;
}

namespace game {

class VUIAnimator;

class ScreenTop : public GUIScreen {
public:
    static ScreenTop* Build(Transform& parent);

    void Awake() override;
    void OnShow() override;
    void Update() override;
    void OnDestroy() override;
    // Binds the experience gauge to the menu's experience controller.
    void Init(ExperienceController* experienceController);
    // Back button while the stack holds screens, settings button when it is empty.
    void Init();
    void OpenSettings();
    void HideLastScreen();

    Ref<ui::Button> _settingButton;
    Ref<ui::Button> _backButton;
    Ref<VUIAnimator> _backButtonAnimator;
    Ref<VUIAnimator> _settingButtonAnimator;
    std::string _buttonClickAudioClip = "click";
    ExperienceViewer _experienceViewer;

private:
    bool _wired = false;
};

}  // namespace game
