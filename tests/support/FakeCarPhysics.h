/*
 * Answers the car physics interface from plain public fields. A test sets speed, rpm, throttle or
 * brake and the getters hand them back, while the engine, control, handbrake and nitro calls leave
 * their effect in fields the test can read. Nothing is simulated: starting the engine changes
 * neither rpm nor speed.
 */
#pragma once
// A scripted car for tests of the code that drives the player's car.

#include <algorithm>

#include "game/car/ICarPhysics.h"

namespace testing_support {

class FakeCarPhysics : public game::ICarPhysics {
public:
    void StartEngine() override {
        running = true;
        // Counts calls, not changes of state, so a second start of a running engine shows up as 2.
        ++starts;
    }
    void KillEngine() override {
        running = false;
        ++kills;
    }
    bool IsEngineRunning() const override { return running; }
    void SetCanControl(bool c) override { canControl = c; }
    bool CanControl() const override { return canControl; }
    void SetHandbrakeHold(bool h) override { handbrake = h; }
    bool HandbrakeHold() const override { return handbrake; }
    // Kept within 0 to 100: 65 plus 50 gives 100, and a negative amount stops at 0.
    void AddNitro(float amount) override { nitro = std::clamp(nitro + amount, 0.0f, 100.0f); }
    float NitroReserve() const override { return nitro; }
    float ThrottleInput() const override { return throttle; }
    float BrakeInput() const override { return brake; }
    float SpeedKmh() const override { return speed; }
    float MaxSpeedKmh() const override { return maxSpeed; }
    float EngineRpm() const override { return rpm; }
    float MinEngineRpm() const override { return 800.0f; }
    float MaxEngineRpm() const override { return 7000.0f; }
    float EngineTorque() const override { return 300.0f; }

    bool running = false;
    bool canControl = false;
    bool handbrake = false;
    float nitro = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float speed = 0.0f;
    float maxSpeed = 180.0f;
    // Starts at the value MinEngineRpm reports.
    float rpm = 800.0f;
    int starts = 0;
    int kills = 0;
};

}  // namespace testing_support
