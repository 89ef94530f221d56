#pragma once
// The player's car: reads the keyboard (arrows or WASD, Space handbrake, Shift nitro), the
// gamepad (left stick steers, right trigger throttle, left trigger brake, A handbrake, X
// nitro) and the on-screen controls (SteeringInput), and drives the car with them. Holding
// the brake at a standstill reverses.
//
// Steering keys build up over 1 / steerSpeed seconds, eased at both ends, and let go faster;
// the lock they reach falls with the speed, so a tap is calm in a narrow street and a held key
// still turns on an open road. The stick has a dead zone and a soft centre. The on-screen
// values are taken as they are (the autopilot drives through them).

#include "platform/vehicle/CarPhysics.h"

namespace vehicle {

class PlayerCarController : public CarPhysics {
public:
    // While false the player's input does not drive the car (it rolls on freely).
    bool canControl = true;
    // While set the car is held where it stands, whatever the input (the start countdown).
    bool handbrakeHold = false;

    // Degrees of lock a held steering key reaches at this speed (km/h): all of it at walking
    // pace, falling to about a quarter of it at 120 km/h, never more than the tyres can use.
    float KeyboardSteerLock(float speedKmh) const;
    // The stick's deflection (-1..1) as steering (-1..1): nothing inside the dead zone, gentle
    // round the centre, all of it at the end of the travel.
    static float StickResponse(float axis);
    // The steering asked for in the last step, -1..1 of the drive model's lock at that speed.
    float SteerInput() const { return _steer; }

    // Forgets any steering still held, as after the car has been put back on the road.
    void ResetSteering();

protected:
    CarControls DriveControls(float dt) override;

private:
    float _steer = 0.0f;
    float _keyRamp = 0.0f;  // -1..1: how far a held key has built up, before easing
};

}  // namespace vehicle
