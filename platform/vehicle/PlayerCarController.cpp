#include "platform/vehicle/PlayerCarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/vehicle/SteeringInput.h"

namespace vehicle {
namespace {

constexpr float kStickDeadZone = 0.12f;
// Share of the stick's response that is linear; the rest grows with the cube, so small
// corrections round the centre stay small.
constexpr float kStickLinear = 0.35f;
// Keyboard lock: all of it up to this speed, then falling toward kKeyLockFloor of it.
constexpr float kKeyFullLockKmh = 15.0f;
constexpr float kKeyLockFloor = 0.25f;
constexpr float kKeyLockFalloff = 0.23f;  // per km/h above kKeyFullLockKmh
// A released key lets go this much faster than it builds up.
constexpr float kKeyReleaseFactor = 2.5f;

float Larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

float MoveToward(float value, float target, float maxDelta) {
    if (std::fabs(target - value) <= maxDelta) return target;
    return value + std::copysign(maxDelta, target - value);
}

// Eased at both ends: a key's first moments and its last ones turn the wheel gently.
float Ease(float ramp) {
    const float x = std::clamp(std::fabs(ramp), 0.0f, 1.0f);
    return std::copysign(x * x * (3.0f - 2.0f * x), ramp);
}

}  // namespace

float PlayerCarController::StickResponse(float axis) {
    const float a = std::fabs(axis);
    if (!(a > kStickDeadZone)) return 0.0f;
    const float t = std::min((a - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
    return std::copysign(t * (kStickLinear + (1.0f - kStickLinear) * t * t), axis);
}

float PlayerCarController::KeyboardSteerLock(float speedKmh) const {
    const float speed = std::max(speedKmh, 0.0f);
    const float above = std::max(speed - kKeyFullLockKmh, 0.0f);
    const float share = kKeyLockFloor + (1.0f - kKeyLockFloor) / (1.0f + kKeyLockFalloff * above);
    return std::min(share * std::max(Spec().maxSteerAngle, 0.0f), SteerLimit(speed / 3.6f));
}

void PlayerCarController::ResetSteering() {
    _steer = 0.0f;
    _keyRamp = 0.0f;
}

CarControls PlayerCarController::DriveControls(float dt) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    using engine::Key;
    const engine::InputState& in = engine::Input::State();
    const SteeringInput& screen = SteeringInput::Get();

    const bool left = in.GetKey(Key::Left) || in.GetKey(Key::A);
    const bool right = in.GetKey(Key::Right) || in.GetKey(Key::D);
    const float keySteer = canControl ? (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f) : 0.0f;
    float throttle = (in.GetKey(Key::Up) || in.GetKey(Key::W)) ? 1.0f : 0.0f;
    float brake = (in.GetKey(Key::Down) || in.GetKey(Key::S)) ? 1.0f : 0.0f;
    bool handbrake = in.GetKey(Key::Space) || screen.handbrake;
    bool nitro = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) || screen.nitro;

    float analogSteer = screen.steer;
    const bool pad = in.GamepadConnected();
    // Tilting is the stick on a desktop, read even when no pad announced itself.
    if (pad || screen.useAccelerometer) analogSteer = Larger(analogSteer, StickResponse(in.GetGamepadAxis(GamepadAxis::LeftX)));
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
    // Keys build up at steerSpeed and let go (or cross over) faster; the lock they reach is
    // the keyboard's at this speed. Analog input is taken as it is.
    const float buildUp = std::max(Spec().steerSpeed, 0.1f);
    const float letGo = kKeyReleaseFactor * buildUp;
    const float rampRate = keySteer != 0.0f && keySteer * _keyRamp >= 0.0f ? buildUp : letGo;
    _keyRamp = MoveToward(_keyRamp, keySteer, rampRate * dt);
    if (keySteer != 0.0f || _keyRamp != 0.0f) {
        const float speed = Speed();
        const float limit = SteerLimit(speed / 3.6f);
        const float share = limit > 0.0f ? std::min(KeyboardSteerLock(speed) / limit, 1.0f) : 1.0f;
        _steer = Ease(_keyRamp) * share;
    } else if (canControl && analogSteer != 0.0f) {
        _steer = std::clamp(analogSteer, -1.0f, 1.0f);
    } else {
        _steer = MoveToward(_steer, 0.0f, 1.5f * buildUp * dt);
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
