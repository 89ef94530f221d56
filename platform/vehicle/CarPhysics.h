#pragma once
// The drive model of one car over its Rigidbody and four wheel colliders: an engine with a
// torque curve and an automatic gearbox, brakes, speed-sensitive steering, nitro, air drag,
// and gentle assists (anti-roll bars, a little downforce, traction control, anti-lock brakes,
// a stability aid). Every physics step it asks DriveControls() what the driver wants; the
// player's and the AI's controllers derive from it and answer that question.
//
// Wheel order everywhere: front left, front right, rear left, rear right.

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/vehicle/CarSpec.h"

namespace physics {
class Rigidbody;
class WheelColliderComponent;
}  // namespace physics

namespace vehicle {

constexpr int kFrontLeft = 0;
constexpr int kFrontRight = 1;
constexpr int kRearLeft = 2;
constexpr int kRearRight = 3;

// What the driver asks for in one step.
struct CarControls {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1..1, positive to the right
    bool handbrake = false;
    bool nitro = false;
    bool reverse = false;  // the throttle drives backwards once the car has (nearly) stopped
    bool hold = false;     // every wheel held, no drive: the car stays where it stands
};

class CarPhysics : public engine::Component {
public:
    // Set-up. Configure applies the car spec to the Rigidbody on this object and to the wheels;
    // without SetWheels the first four wheel colliders below this object are taken in order.
    void Configure(const CarSpec& spec);
    const CarSpec& Spec() const { return _spec; }
    void SetWheels(const std::array<physics::WheelColliderComponent*, 4>& wheels);
    const std::array<physics::WheelColliderComponent*, 4>& Wheels() const { return _wheels; }
    // Objects that show the wheels; they take the wheels' poses every frame.
    void SetWheelVisuals(const std::array<engine::GameObject*, 4>& visuals);
    physics::Rigidbody* Body() const { return _body; }
    // Controls for the base model; the controllers below answer DriveControls themselves.
    void SetControls(const CarControls& controls) { _controls = controls; }

    void StartEngine();
    void KillEngine();  // no drive until StartEngine; the brakes still work
    bool IsEngineRunning() const { return _engineRunning; }

    // The pedals as the driver pressed them (0..1), before gear logic.
    float ThrottleInput() const { return _throttlePedal; }
    float BrakeInput() const { return _brakePedal; }
    float Speed() const;         // km/h, any direction
    float ForwardSpeed() const;  // m/s along the car's nose, negative backwards
    float MaxSpeed() const { return _spec.topSpeedKmh; }  // km/h
    float EngineRpm() const { return _rpm; }
    float MinEngineRpm() const { return _spec.idleRpm; }
    float MaxEngineRpm() const { return _spec.redlineRpm; }
    float EngineTorque() const { return _peakTorque; }  // peak, N·m
    int CurrentGear() const { return _gear; }           // -1 reverse, 1 .. GearCount()
    int GearCount() const { return static_cast<int>(_ratios.size()); }
    float GearRatio(int gear) const;  // engine turns per wheel turn

    float NitroReserve() const { return _nitro; }  // 0..100
    void AddNitro(float amount);
    bool IsNitroActive() const { return _nitroActive; }

    // For the engine sound: revs between idle (0) and redline (1); 0 with the engine off.
    float EngineSoundLevel() const;
    // Called every frame with EngineSoundLevel() and the throttle in use.
    std::function<void(float rpm01, float throttle)> onEngineSound;

    // Degrees of steering lock at this speed (m/s): full lock when slow, then only as much as
    // the tyres can use, so a held key does not throw the car off the road.
    float SteerLimit(float speed) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

protected:
    // Asked once per physics step; the base model returns what SetControls gave it.
    virtual CarControls DriveControls(float dt);
    void SetPedals(float throttle, float brake);

private:
    void FindParts();
    bool Ready();
    void Derive();
    float TorqueCurve(float rpmFraction) const;
    void Drive(const CarControls& controls, float dt);
    void Assist(const CarControls& controls, const glm::vec3& velocity, float steerDegrees, int grounded, float dt);

    CarSpec _spec;
    CarControls _controls;
    physics::Rigidbody* _body = nullptr;
    std::array<physics::WheelColliderComponent*, 4> _wheels{};
    std::array<engine::Ref<engine::GameObject>, 4> _visuals;
    bool _configured = false;
    bool _warned = false;

    // Derived from the car spec.
    float _peakTorque = 0.0f;
    std::vector<float> _ratios;  // forward gears 1..n
    float _drag = 0.0f;          // N per (m/s)^2
    float _downforce = 0.0f;     // N per (m/s)^2
    float _springRate = 0.0f;
    float _maxBrakeTorque = 0.0f;  // all four wheels together

    // State.
    bool _engineRunning = true;
    float _rpm = 0.0f;
    int _gear = 1;
    float _shiftTimer = 0.0f;
    float _nitro = 0.0f;
    bool _nitroActive = false;
    float _throttlePedal = 0.0f;
    float _brakePedal = 0.0f;
    float _throttleInUse = 0.0f;
    std::array<float, 2> _steerAngles{};  // front left, front right, as last applied
    // Per wheel, 0..1: how much of the drive and of the brake the slip control lets through.
    std::array<float, 4> _tractionShare{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> _brakeShare{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace vehicle
