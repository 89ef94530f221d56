#pragma once
// The HUD's countdown bar of a time attack: the share of the current checkpoint's limit that is
// left, gliding towards the mission's clock, and beside it how far the checkpoint still is. A
// plain object held by the race screen.

#include <functional>
#include <optional>
#include <string>

#include "game/core/Engine.h"
#include "game/core/SmoothChangers.h"

namespace ui {
class Label;
class Slider;
}  // namespace ui

namespace game {

class TimerViewer {
public:
    // `timeTask` is the current checkpoint's full limit; `unregister` takes the viewer off the
    // mission's timer listeners when the viewer goes.
    void Init(float timeTask, std::function<void()> unregister = {});
    void UpdateTimer();  // once a frame, by the race screen
    void OnTimerChange(float time, float needTime);
    void OnDestroy();
    // The distance to the checkpoint along the route; none leaves the figure empty.
    void SetDistance(std::optional<float> metres);

    float TimeEnd() const { return timeEnd; }
    // "m:ss" of the seconds left, rounded up, so the clock reads 0:00 only when time is out.
    static std::string ClockText(float seconds);
    // "350 m" (to the nearest 10 m), "1.2 km" from 1 km on, in the current language.
    static std::string DistanceText(float metres);

    Ref<ui::Slider> timerSlider;
    Ref<ui::Label> timerText;     // optional: the seconds left beside the bar
    Ref<ui::Label> distanceText;  // optional: the distance to the checkpoint
    float timeEnd = 0.0f;
    SmoothFloatChanger smoothFloatChanger;

private:
    std::function<void()> _unregister;
    long _distanceShown = -2;  // the figure on the label: -1 none, -2 not yet set
    bool _low = false;
};

}  // namespace game
