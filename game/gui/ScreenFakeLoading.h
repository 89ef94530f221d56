#pragma once
// The loading cover of the first moments of every scene: a bar that fills over a few seconds,
// then runs the end action it was given and hides itself.

#include <functional>

#include "game/gui/GUIScreen.h"

namespace ui {
class Slider;
}

namespace game {

class ScreenFakeLoading : public GUIScreen {
public:
    // Stores the action and runs the fake loading.
    void Init(std::function<void()> endFakeAction);
    // Makes the screen under `parent`, hidden, or already covering the scene's first frames
    // (`covering`: the scene's root shows it properly when it starts, a frame or two later).
    static ScreenFakeLoading* Build(Transform& parent, bool covering = false);

    Ref<ui::Slider> _progressSlider;
    // Short on a desktop: the cover only hides the first frames of a scene (shaders, the first
    // upload of a city), so the player waits for nothing.
    float _fakeTimeValue = 0.25f;
    float _fakeHelperTimeValue = 0.4f;  // the first fake loading of a run
    float _startSliderValue = 0.15f;
    float _startHelperSliderValue = 0.0f;

private:
    Routine Run();
    void SetBar(float v);
    std::function<void()> _fakeEndAction;
};

}  // namespace game
