#include "platform/vehicle/PlayerCarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/vehicle/SteeringInput.h"

namespace vehicle {
namespace {

constexpr float kStickDeadZone = 0.12f;

float Stick(float value) {
    if (std::fabs(value) < kStickDeadZone) return 0.0f;
    return std::copysign((std::fabs(value) - kStickDeadZone) / (1.0f - kStickDeadZone), value);
}

float Larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

CarControls PlayerCarController::DriveControls(float dt) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    using engine::Key;
    const engine::InputState& in = engine::Input::State();
    const SteeringInput& screen = SteeringInput::Get();

    const bool left = in.GetKey(Key::Left) || in.GetKey(Key::A);
    const bool right = in.GetKey(Key::Right) || in.GetKey(Key::D);
    const float keySteer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    float throttle = (in.GetKey(Key::Up) || in.GetKey(Key::W)) ? 1.0f : 0.0f;
    float brake = (in.GetKey(Key::Down) || in.GetKey(Key::S)) ? 1.0f : 0.0f;
    bool handbrake = in.GetKey(Key::Space) || screen.handbrake;
    bool nitro = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) || screen.nitro;

    float analogSteer = screen.steer;
    const bool pad = in.GamepadConnected();
    // Tilting is the stick on a desktop, read even when no pad announced itself.
    if (pad || screen.useAccelerometer) analogSteer = Larger(analogSteer, Stick(in.GetGamepadAxis(GamepadAxis::LeftX)));
    if (pad) {
        throttle = std::max(throttle, std::clamp(in.GetGamepadAxis(GamepadAxis::TriggerRight), 0.0f, 1.0f));
        brake = std::max(brake, std::clamp(in.GetGamepadAxis(GamepadAxis::TriggerLeft), 0.0f, 1.0f));
        handbrake = handbrake || in.GetGamepadButton(GamepadButton::A);
        nitro = nitro || in.GetGamepadButton(GamepadButton::X);
    }
    throttle = std::max(throttle, std::clamp(screen.throttle, 0.0f, 1.0f));
    brake = std::max(brake, std::clamp(screen.brake, 0.0f, 1.0f));

    if (!canControl) {
        throttle = brake = 0.0f;
        handbrake = nitro = false;
    }
    // Keys steer in over a moment and centre a little faster; analog input is taken as it is.
    if (canControl && keySteer != 0.0f) {
        const float rate = Spec().steerSpeed * (keySteer * _steer < 0.0f ? 2.0f : 1.0f);
        _steer = std::clamp(_steer + std::clamp(keySteer - _steer, -rate * dt, rate * dt), -1.0f, 1.0f);
    } else if (canControl && analogSteer != 0.0f) {
        _steer = std::clamp(analogSteer, -1.0f, 1.0f);
    } else {
        const float rate = 1.5f * Spec().steerSpeed * dt;
        _steer = std::clamp(0.0f - _steer, -rate, rate) + _steer;
    }
    SetPedals(throttle, brake);

    CarControls c;
    c.steer = _steer;
    c.handbrake = handbrake;
    c.nitro = nitro;
    c.hold = handbrakeHold;
    const float forward = ForwardSpeed();
    if (CurrentGear() == -1 ? throttle < 0.05f : (brake > 0.05f && throttle < 0.05f && forward < 1.0f)) {
        // Backwards: the brake pedal drives. Pressing the throttle then brakes until the car
        // stops (the drive model does that) and drives forward again.
        c.reverse = true;
        c.throttle = brake;
        c.brake = 0.0f;
    } else {
        c.throttle = throttle;
        c.brake = brake;
    }
    return c;
}

}  // namespace vehicle
