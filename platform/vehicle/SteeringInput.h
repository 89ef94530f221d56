#pragma once
// The global steering settings of the vehicle package, and the values the on-screen controls
// push for the player's car. Schemes: 0 steering buttons (arrows), 1 tilting (read from the
// gamepad's left stick on a desktop), 2 on-screen steering wheel.
//
// On-screen buttons and the wheel write their values every frame they are held and clear them
// when released; the player's car reads them together with the keyboard and the gamepad.

namespace vehicle {

class SteeringInput {
public:
    static SteeringInput& Get();

    bool useAccelerometer = false;
    bool useSteeringWheel = false;
    int Scheme() const;          // from the two flags
    void SetScheme(int index);   // 0, 1 or 2; anything else changes nothing

    float steer = 0.0f;     // -1..1, positive to the right
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    bool handbrake = false;
    bool nitro = false;
    void ReleaseAll();
};

}  // namespace vehicle
