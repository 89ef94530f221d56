#pragma once
// Values that glide towards a target, one step per UpdateValue() call (meters call it once a
// frame). UpdateValue() returns false, and does nothing, once the value has arrived.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/Time.h"

namespace game {

class SmoothFloatChanger {
public:
    void Init(float value) { _curValue = _newValue = value; }
    void SetNewValue(float value) { _newValue = value; }
    float CurValue() const { return _curValue; }
    float NewValue() const { return _newValue; }
    // Moves a fifteenth of the remaining distance; never snaps.
    bool UpdateValue() {
        if (_curValue == _newValue) return false;
        _curValue += (_newValue - _curValue) / 15.0f;
        return true;
    }

private:
    float _curValue = 0.0f;
    float _newValue = 0.0f;
};

template <class Int>
class SmoothIntegerChanger {
public:
    void Init(Int value) { _curValue = _newValue = value; }
    void SetNewValue(Int value) { _newValue = value; }
    Int CurValue() const { return _curValue; }
    Int NewValue() const { return _newValue; }
    // Moves a fifth of the remaining distance (at least 1) and snaps when within 1.
    bool UpdateValue() { return UpdateValue(5.0f); }
    bool UpdateValue(float divisor) {
        if (_curValue == _newValue) return false;
        const double diff = static_cast<double>(_newValue) - static_cast<double>(_curValue);
        const double step = std::max(std::fabs(diff) / divisor, 1.0);
        _curValue += static_cast<Int>((diff > 0 ? 1.0 : -1.0) * std::trunc(step));
        if (std::llabs(static_cast<long long>(_newValue) - static_cast<long long>(_curValue)) <= 1) {
            _curValue = _newValue;
        }
        return true;
    }

private:
    Int _curValue = 0;
    Int _newValue = 0;
};

using SmoothIntChanger = SmoothIntegerChanger<std::int32_t>;
using SmoothInt64Changer = SmoothIntegerChanger<std::int64_t>;

class SmoothTimeDateChanger {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    void Init(TimePoint value) { _curValue = _newValue = value; }
    void SetNewValue(TimePoint value) { _newValue = value; }
    TimePoint CurValue() const { return _curValue; }
    // Moves by the remaining seconds times the frame time (at least 1 s); snaps within 2 s.
    bool UpdateValue() {
        if (_curValue == _newValue) return false;
        const double between = std::chrono::duration<double>(_newValue - _curValue).count();
        const double step = std::max(std::fabs(between) * engine::Time::DeltaTime(), 1.0);
        _curValue += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>((between > 0 ? 1.0 : -1.0) * step));
        if (std::fabs(std::chrono::duration<double>(_newValue - _curValue).count()) <= 2.0) _curValue = _newValue;
        return true;
    }

private:
    TimePoint _curValue{};
    TimePoint _newValue{};
};

}  // namespace game
