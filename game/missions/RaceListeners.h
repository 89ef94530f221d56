#pragma once
// What the race HUD listens to on a timed mission.

namespace game {

class ITimerListener {
public:
    virtual ~ITimerListener() = default;
    // Remaining seconds of the current checkpoint and its full limit.
    virtual void OnTimerChange(float time, float needTime) = 0;
};

class IProgressListener {
public:
    virtual ~IProgressListener() = default;
    // Overall mission progress in percent, 0 to 100.
    virtual void OnProgressChange(float progress) = 0;
};

}  // namespace game
