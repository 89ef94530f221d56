#pragma once
// The menu's top bar: money with its add-money button, the experience gauge, the back button
// while screens are stacked and the settings button otherwise, and the game's title while the
// menu shows its main view.

#include <string>

#include "game/car/screens/MoneyViewer.h"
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
    // Escape: closes a side screen, else goes back one stacked screen, else asks before quitting.
    void BackButton() override;
    // Binds the experience gauge to the menu's experience controller.
    void Init(ExperienceController* experienceController);
    // Back button while the stack holds screens, settings button when it is empty.
    void Init();
    void OpenSettings();
    void HideLastScreen();
    void AddMoney();

    Ref<ui::Button> _settingButton;
    Ref<ui::Button> _backButton;
    Ref<ui::Button> _addMoneyButton;
    Ref<VUIAnimator> _backButtonAnimator;
    Ref<VUIAnimator> _settingButtonAnimator;
    Ref<GameObject> _title;  // the game's name, shown with the main view
    std::string _buttonClickAudioClip = "click";
    MoneyViewer _moneyViewer;
    ExperienceViewer _experienceViewer;

private:
    void Click() const;
    bool _wired = false;
    bool _moneyStarted = false;
};

}  // namespace game
