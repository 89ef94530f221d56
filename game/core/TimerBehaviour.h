#pragma once
// A countdown (back timer) or a forward timer stepped once per frame by its owner with the
// frame's game time. A forward timer aimed at kStopwatch never ends: a stopwatch.

#include <functional>
#include <limits>

namespace game {

class TimerBehaviour {
public:
    static constexpr float kStopwatch = -std::numeric_limits<float>::max();

    TimerBehaviour() = default;
    TimerBehaviour(float timer, std::function<void(bool)> onTimerEndAction,
                   std::function<void(float)> onTimerUpdatedAction, bool isBackTimer)
        : _onTimerEndAction(std::move(onTimerEndAction)),
          _onTimerUpdatedAction(std::move(onTimerUpdatedAction)),
          _timer(timer),
          _isBackTimer(isBackTimer) {}

    void Init(float timer, bool isBackTimer, bool isStartTimer);
    // The remaining time of a back timer, the elapsed time of a forward timer.
    float GetTime() const { return _isBackTimer ? _timer : _timerForward; }
    bool IsEnded() const { return _timerEnd; }
    void TimeEnd();
    // One frame: uses the frame's game-time step.
    void UpdateTimer();
    void UpdateTimer(float step);

    bool IsStartTimer = false;

private:
    std::function<void(bool)> _onTimerEndAction;
    std::function<void(float)> _onTimerUpdatedAction;
    float _timer = 0.0f;
    float _timerForward = 0.0f;
    bool _timerEnd = false;
    bool _isBackTimer = true;
};

}  // namespace game
