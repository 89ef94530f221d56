#pragma once
// The menu's bottom bar: the five main buttons (career, free ride, cars, daily quests,
// achievements and sign-in), the career progress bar above them and the daily-quest alert.
// Career and free ride push their lobby as a full screen; cars and daily quests show their
// screen beside the bar. Four of the buttons ignore a second press within 0.2 s.

#include <string>

#include "game/gui/GUIScreen.h"
#include "platform/ui/UiTypes.h"

namespace ui {
class Button;
class Image;
class RichLabel;
class Slider;
}  // namespace ui

namespace game {

class VUIAnimator;

class ScreenBottom : public GUIScreen {
public:
    static constexpr float kDebounceSeconds = 0.2f;

    static ScreenBottom* Build(Transform& parent);

    void Awake() override;
    void Start() override;
    void OnShow() override;
    void OnDestroy() override;

    // Buttons panel state 1 (shown) or 0 (hidden).
    void ShowButtons(bool isShow);
    // Progress panel state; when shown, the bar and "{0}/{1}" give the completed career missions.
    void ShowProgress(bool isShow);
    // Restores the previously selected main button, then gives `button` (when any) the
    // selected look and makes it not pressable.
    void SetNewSpriteButton(ui::Button* button);
    // Hides the cars, free-ride, career and daily-quest screens.
    void HideScreens();
    // The sign-in button's title: achievements when signed in, sign in otherwise.
    void UpdateTitleConnect();
    // The alert shows while fewer daily quests have been rewarded than completed.
    void UpdateAlert();

    // What the buttons do (also reachable for the keyboard's shortcuts).
    void OnCareerButton();
    void OnFreeRideButton();
    void OnCarsButton();
    void OnDailyQuestButton();
    void OnAchievementsButton();

    // The completed share shown by the progress bar (0 when the catalogue is empty).
    float ProgressValue() const;
    const std::string& ProgressLabel() const { return _progressLabel; }
    bool IsButtonClicked() const { return _isButtonClicked; }

    // Designer fields.
    Ref<ui::Button> _achievementsButton;
    Ref<ui::RichLabel> _titleButtonConnect;
    std::string keyConnect = "SingIn";
    std::string keyGPG = "GPG";
    Ref<ui::Button> _dailyQuestButton;
    Ref<ui::Image> _dailyQuestAlert;
    Ref<ui::Button> _carsButton;
    Ref<ui::Button> _freeRideButton;
    Ref<ui::Button> _careerButton;
    std::string _selectSprite = "rounded:24";
    ui::Color _selectColor = ui::Rgb(0xFFC83D);
    Ref<ui::RichLabel> _progressText;
    Ref<ui::Slider> _progressSlider;
    Ref<VUIAnimator> _buttonsPanelAnimator;
    Ref<VUIAnimator> _progressPanelAnimator;
    std::string _buttonClickAudioClip = "click";

private:
    // False while the debounce blocks; otherwise arms it and plays the click.
    bool Debounce();
    Routine ClearDebounce();
    void Click() const;
    void SetSignInResult(bool signedIn);

    Ref<ui::Button> _lastButton;
    std::string _lastSprite;
    ui::Color _lastColor{1.0f};
    bool _isButtonClicked = false;
    std::string _progressLabel;
    bool _wired = false;
    bool _subscribed = false;
};

}  // namespace game
