#pragma once
// The player's steering choice as the vehicle package reads it: tilt (the gamepad stick on a
// desktop) and the on-screen steering wheel; arrows when both are off.

namespace game {

class SteeringSettings {
public:
    static void SetAccelerometer(bool on);
    static void SetSteeringWheel(bool on);
    static bool Accelerometer();
    static bool SteeringWheel();
};

}  // namespace game
