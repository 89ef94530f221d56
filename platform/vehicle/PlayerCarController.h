#pragma once
// The player's car: reads the keyboard (arrows or WASD, Space handbrake, Shift nitro), the
// gamepad (left stick steers, right trigger throttle, left trigger brake, A handbrake, X
// nitro) and the on-screen controls (SteeringInput), and drives the car with them. Holding
// the brake at a standstill reverses.

#include "platform/vehicle/CarPhysics.h"

namespace vehicle {

class PlayerCarController : public CarPhysics {
public:
    // While false the player's input does not drive the car (it rolls on freely).
    bool canControl = true;
    // While set the car is held where it stands, whatever the input (the start countdown).
    bool handbrakeHold = false;

protected:
    CarControls DriveControls(float dt) override;

private:
    float _steer = 0.0f;
};

}  // namespace vehicle
