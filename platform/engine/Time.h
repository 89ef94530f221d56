#pragma once
// Frame time as game code sees it. Game time is scaled by the time scale (0 stops it); real
// time is the clock's time since start-up; unscaled delta is real time between frames, capped.

#include <cstdint>

namespace engine {

struct TimeState {
    double realtimeSinceStartup = 0.0;
    double gameTime = 0.0;       // scaled
    double unscaledTime = 0.0;   // sum of unscaled deltas
    double fixedTime = 0.0;
    float deltaTime = 0.0f;      // scaled, or the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();  // seconds of game time since start-up
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static std::uint64_t FrameCount();
    static bool InFixedStep();

    // The state of the running engine.
    static TimeState& State();
    static void Bind(TimeState* state);
};

}  // namespace engine
