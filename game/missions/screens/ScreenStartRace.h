#pragma once
// The start countdown: three beats with a number each, then "GO!"; the start action (the
// in-game root's StartRace) runs on "GO!", and the in-game music starts when the screen goes.

#include <functional>
#include <string>

#include "game/gui/GUIScreen.h"

namespace ui {
class CanvasGroup;
class Label;
}  // namespace ui

namespace game {

class ScreenStartRace : public GUIScreen {
public:
    using Action = std::function<void()>;
    static constexpr float kStepSeconds = 1.0f;

    static ScreenStartRace* Build(Transform& parent);

    void Awake() override;
    void Show() override;

    void SetActionStart(Action action) { onStartAction = std::move(action); }
    // Hides the three steps and the information text and stops their animations.
    void ResetScreen();

    Ref<ui::Label> informationText;
    Ref<GameObject> oneTransform;
    Ref<ui::Label> oneText;
    Ref<GameObject> twoTransform;
    Ref<ui::Label> twoText;
    Ref<GameObject> threeTransform;
    Ref<ui::Label> threeText;
    Ref<ui::CanvasGroup> threeCanvasGroup;
    std::string numberAudioClip = "countdown";
    std::string goAudioClip = "go";

private:
    Routine Countdown();
    void Step(const Ref<GameObject>& hide, const Ref<GameObject>& show, const Ref<ui::Label>& text);

    Action onStartAction;
    RoutineHandle _countdown;
};

}  // namespace game
