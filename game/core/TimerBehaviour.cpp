/*
 * Steps a timer in one of two directions and reports through two optional callbacks. Stepping does
 * nothing until IsStartTimer is set, and after the end until Init clears the flag. The end
 * callback gets true when time runs out and false when TimeEnd forces it.
 */
#include "game/core/TimerBehaviour.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace game {

void TimerBehaviour::Init(float timer, bool isBackTimer, bool isStartTimer) {
    _timer = timer;
    _timerForward = 0.0f;
    _isBackTimer = isBackTimer;
    IsStartTimer = isStartTimer;
    _timerEnd = false;
}

void TimerBehaviour::TimeEnd() {
    if (_onTimerEndAction) _onTimerEndAction(false);
    _timerEnd = true;
}

void TimerBehaviour::UpdateTimer() { UpdateTimer(engine::Time::DeltaTime()); }

void TimerBehaviour::UpdateTimer(float step) {
    if (_timerEnd || !IsStartTimer) return;
    if (_isBackTimer) {
        if (_timer >= 0.0f) {
            _timer -= step;
            if (_onTimerUpdatedAction) _onTimerUpdatedAction(GetTime());
        } else {
            // The end comes one call after the time drops below zero: from 1.0 with steps of 0.5
            // the updates report 0.5, 0 and -0.5, and the fourth call ends with 0.
            _timerEnd = true;
            if (_onTimerEndAction) _onTimerEndAction(true);
            if (_onTimerUpdatedAction) _onTimerUpdatedAction(0.0f);
        }
        return;
    }
    if (std::fabs(static_cast<double>(_timerForward) - static_cast<double>(_timer)) > 0.05) {
        _timerForward += step;
        if (_onTimerUpdatedAction) _onTimerUpdatedAction(GetTime());
    } else {
        _timerEnd = true;
        if (_onTimerEndAction) _onTimerEndAction(true);
        if (_onTimerUpdatedAction) _onTimerUpdatedAction(_timerForward);
    }
}

}  // namespace game
