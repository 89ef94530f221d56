#include "platform/vehicle/CarPhysics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/vehicle/detail/VehicleLog.h"

namespace vehicle {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDrivelineEfficiency = 0.9f;
constexpr float kRollingResistance = 0.015f;
// Engine speed at which the clutch bites when pulling away at full throttle, of the redline.
constexpr float kLaunchRpm = 0.45f;
constexpr float kUpshiftRpm = 0.96f;    // of the redline, at full throttle
constexpr float kUpshiftLight = 0.5f;   // at the lightest throttle
constexpr float kShiftTime = 0.25f;     // after an upshift; the drive is cut for the first part
constexpr float kShiftCut = 0.1f;       // the timer value below which the drive is back
constexpr float kSteerRate = 200.0f;    // degrees per second at the wheels
constexpr float kSteerReserve = 1.15f;  // full lock asks this much of the tyres' grip
constexpr float kMinSteerLock = 1.5f;   // degrees left at any speed
constexpr float kStabilityMargin = 0.1f;  // rad/s of yaw beyond the steering left alone
constexpr float kStabilitySlide = 0.14f;  // rad of sideways slide left alone
constexpr float kParkHold = 0.25f;  // a standing car holds on slopes up to about this grade
// Slip control: past this forward slip a tyre starts to lose grip, so drive or brake is eased.
constexpr float kSlipLimit = 0.12f;
constexpr float kSlipRecovery = 3.0f;  // share per second given back while the tyre holds

// Engine torque over the rev range, as a share of the peak.
constexpr std::array<std::pair<float, float>, 7> kTorqueCurve = {
    {{0.0f, 0.45f}, {0.15f, 0.62f}, {0.35f, 0.85f}, {0.55f, 1.0f}, {0.75f, 0.97f}, {0.9f, 0.86f}, {1.0f, 0.7f}}};

bool IsDriven(Drivetrain d, int wheel) {
    if (d == Drivetrain::AllWheel) return true;
    return d == Drivetrain::FrontWheel ? wheel < 2 : wheel >= 2;
}

physics::FrictionCurve ForwardCurve(float grip, float stiffness) {
    return {0.2f, grip, 0.8f, 0.75f * grip, stiffness};
}

physics::FrictionCurve SidewaysCurve(float grip, float stiffness) {
    return {0.2f, grip, 0.6f, 0.8f * grip, stiffness};
}

// The rear tyres hold a little more than the front ones: the car runs wide at the limit
// instead of spinning.
constexpr float kRearSideGrip = 1.1f;

float MoveToward(float value, float target, float maxDelta) {
    if (std::fabs(target - value) <= maxDelta) return target;
    return value + std::copysign(maxDelta, target - value);
}

}  // namespace

void CarPhysics::FindParts() {
    if (!_body) _body = GetComponent<physics::Rigidbody>();
    if (!_wheels[0]) {
        const auto found = GetComponentsInChildren<physics::WheelColliderComponent>(true);
        for (std::size_t i = 0; i < 4 && i < found.size(); ++i) _wheels[i] = found[i];
    }
}

void CarPhysics::Awake() {
    FindParts();
    if (_engineRunning && _rpm <= 0.0f) _rpm = _spec.idleRpm;
}

void CarPhysics::Start() {
    if (!_configured) Configure(_spec);
}

void CarPhysics::SetWheels(const std::array<physics::WheelColliderComponent*, 4>& wheels) {
    _wheels = wheels;
    if (_configured) Configure(_spec);
}

void CarPhysics::SetWheelVisuals(const std::array<engine::GameObject*, 4>& visuals) {
    for (int i = 0; i < 4; ++i) _visuals[i] = visuals[i];
}

void CarPhysics::Configure(const CarSpec& spec) {
    _spec = spec;
    _spec.gearCount = std::clamp(_spec.gearCount, 1, 8);
    FindParts();
    Derive();
    const float m = _spec.mass;
    if (_body) {
        _body->SetMass(m);
        _body->SetCenterOfMass({0.0f, _spec.centerOfMassHeight, _spec.centerOfMassOffset});
        _body->SetDrag(0.0f);  // the air drag is ours, along the car's speed
    }
    const float cornerMass = 0.25f * m;
    const float damper = 2.0f * _spec.dampingRatio * std::sqrt(_springRate * cornerMass);
    for (physics::WheelColliderComponent* w : _wheels) {
        if (!w) continue;
        w->SetRadius(_spec.wheelRadius);
        w->SetWheelMass(_spec.wheelMass);
        w->SetSuspensionDistance(_spec.suspensionTravel);
        w->SetSpring({_springRate, damper, 0.5f});
        // Tyre forces act part way up toward the centre of mass: less body roll.
        w->SetForceAppPointDistance(0.35f * _spec.centerOfMassHeight);
        w->SetForwardFriction(ForwardCurve(_spec.grip, 1.0f));
        w->SetSidewaysFriction(SidewaysCurve(_spec.grip, 1.0f));
    }
    _configured = true;
}

float CarPhysics::TorqueCurve(float x) const {
    x = std::clamp(x, 0.0f, 1.0f);
    for (std::size_t i = 1; i < kTorqueCurve.size(); ++i) {
        const auto [x1, y1] = kTorqueCurve[i];
        if (x <= x1) {
            const auto [x0, y0] = kTorqueCurve[i - 1];
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    return kTorqueCurve.back().second;
}

void CarPhysics::Derive() {
    const float m = std::max(_spec.mass, 1.0f);
    const float redline = std::max(_spec.redlineRpm, _spec.idleRpm + 500.0f);
    const float omegaRedline = redline * kTwoPi / 60.0f;
    // Peak power sits where revs times torque is largest.
    float bestPower = 0.0f;
    float bestAt = 1.0f;
    for (int i = 30; i <= 100; ++i) {
        const float x = 0.01f * static_cast<float>(i);
        if (x * TorqueCurve(x) > bestPower) {
            bestPower = x * TorqueCurve(x);
            bestAt = x;
        }
    }
    const float power = std::max(_spec.powerKw, 1.0f) * 1000.0f;
    _peakTorque = power / (omegaRedline * bestPower);

    // Top gear puts peak power at top speed; first gear runs out at about a quarter of it.
    const float vTop = std::max(_spec.TopSpeed(), 5.0f);
    const float r = std::max(_spec.wheelRadius, 0.05f);
    const float top = bestAt * omegaRedline * r / vTop;
    const float first = std::max(omegaRedline * r / std::max(0.28f * vTop, 8.0f), top);
    const int n = _spec.gearCount;
    const float step = n > 1 ? std::pow(first / top, 1.0f / static_cast<float>(n - 1)) : 1.0f;
    _ratios.assign(n, first);
    for (int i = 1; i < n; ++i) _ratios[i] = _ratios[i - 1] / step;

    // Air drag that eats the wheel power at top speed, after rolling resistance.
    _downforce = std::max(_spec.downforce, 0.0f) * m * kGravity / (vTop * vTop);
    const float rolling = kRollingResistance * (m * kGravity + _downforce * vTop * vTop);
    _drag = std::max(0.0f, (power * kDrivelineEfficiency / vTop - rolling) / (vTop * vTop));

    const float omega = kTwoPi * std::max(_spec.suspensionFrequency, 0.3f);
    _springRate = 0.25f * m * omega * omega;
    _maxBrakeTorque = m * std::max(_spec.brakeDeceleration, 0.0f) * r;
}

float CarPhysics::GearRatio(int gear) const {
    if (_ratios.empty()) return 1.0f;
    if (gear <= 0) return _ratios.front();
    return _ratios[std::min<std::size_t>(static_cast<std::size_t>(gear - 1), _ratios.size() - 1)];
}

void CarPhysics::StartEngine() {
    if (!_engineRunning) _rpm = std::max(_rpm, _spec.idleRpm);
    _engineRunning = true;
}

void CarPhysics::KillEngine() {
    _engineRunning = false;
    _nitroActive = false;
}

void CarPhysics::AddNitro(float amount) { _nitro = std::clamp(_nitro + amount, 0.0f, 100.0f); }

float CarPhysics::Speed() const { return _body ? glm::length(_body->Velocity()) * 3.6f : 0.0f; }

float CarPhysics::ForwardSpeed() const {
    if (!_body) return 0.0f;
    return glm::dot(_body->Velocity(), _body->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}

float CarPhysics::EngineSoundLevel() const {
    if (!_engineRunning) return 0.0f;
    return std::clamp((_rpm - _spec.idleRpm) / std::max(_spec.redlineRpm - _spec.idleRpm, 1.0f), 0.0f, 1.0f);
}

float CarPhysics::SteerLimit(float speed) const {
    const float maxLock = std::max(_spec.maxSteerAngle, 0.0f);
    // A little more than the tyres can hold, so that the limit can be felt.
    const float lateral = kSteerReserve * _spec.grip * kGravity;
    const float usable = glm::degrees(std::atan(_spec.wheelbase * lateral / std::max(speed * speed, 1e-3f)));
    return std::clamp(usable, std::min(kMinSteerLock, maxLock), maxLock);
}

CarControls CarPhysics::DriveControls(float) {
    SetPedals(_controls.throttle, _controls.brake);
    return _controls;
}

void CarPhysics::SetPedals(float throttle, float brake) {
    _throttlePedal = std::clamp(throttle, 0.0f, 1.0f);
    _brakePedal = std::clamp(brake, 0.0f, 1.0f);
}

bool CarPhysics::Ready() {
    const bool ready = _body && _body->HasBody() && _wheels[0] && _wheels[1] && _wheels[2] && _wheels[3];
    if (!ready && !_warned && (!_body || !_wheels[3])) {
        detail::VehicleWarning("car '" + Name() +
                               "' needs a Rigidbody on its object and four wheel colliders below it "
                               "(front left, front right, rear left, rear right)");
        _warned = true;
    }
    return ready;
}

void CarPhysics::FixedUpdate() {
    if (!Ready()) return;
    const float dt = engine::Time::DeltaTime();
    if (!(dt > 0.0f)) return;
    Drive(DriveControls(dt), dt);
}

void CarPhysics::Drive(const CarControls& c, float dt) {
    const glm::quat rotation = _body->Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 velocity = _body->Velocity();
    const float forwardSpeed = glm::dot(velocity, forward);
    const float speed = glm::length(velocity);
    float throttle = std::clamp(c.throttle, 0.0f, 1.0f);
    float brake = std::clamp(c.brake, 0.0f, 1.0f);
    const float steer = std::clamp(c.steer, -1.0f, 1.0f);

    std::array<physics::WheelGroundHit, 4> hits;
    std::array<bool, 4> grounded{};
    int groundedCount = 0;
    for (int i = 0; i < 4; ++i) {
        grounded[i] = _wheels[i]->GetGroundHit(hits[i]);
        groundedCount += grounded[i] ? 1 : 0;
    }

    _nitroActive = c.nitro && _nitro > 0.0f && _engineRunning && !c.hold && !c.reverse;
    if (_nitroActive) {
        _nitro = std::max(0.0f, _nitro - _spec.nitroDrainPerSecond * dt);
        throttle = 1.0f;
    }

    // Direction: the gearbox goes into reverse only once the car has (nearly) stopped.
    if (c.reverse && _gear != -1 && forwardSpeed < 1.0f) {
        _gear = -1;
        _shiftTimer = 0.0f;
    } else if (!c.reverse && _gear == -1 && forwardSpeed > -1.0f) {
        _gear = 1;
        _shiftTimer = 0.0f;
    }
    float drive = throttle;
    if (c.reverse != (_gear == -1)) {  // still rolling the other way: the pedal brakes
        brake = std::max(brake, throttle);
        drive = 0.0f;
    }
    if (c.hold || c.handbrake) drive = 0.0f;

    // Engine speed follows the driven wheels; the clutch slips while pulling away.
    const Drivetrain layout = _spec.drivetrain;
    int drivenCount = 0;
    float wheelOmega = 0.0f;
    for (int i = 0; i < 4; ++i) {
        if (!IsDriven(layout, i)) continue;
        ++drivenCount;
        wheelOmega += std::fabs(_wheels[i]->Rpm()) * kTwoPi / 60.0f;
    }
    wheelOmega /= static_cast<float>(std::max(drivenCount, 1));
    const float redline = _spec.redlineRpm;
    const float idle = _spec.idleRpm;
    float ratio = GearRatio(_gear);
    const float wheelRpm = wheelOmega * ratio * 60.0f / kTwoPi;
    // The gearbox shifts on the road speed: a spinning wheel must not shift it up.
    const float roadRpm = std::fabs(forwardSpeed) / std::max(_spec.wheelRadius, 0.05f) * 60.0f / kTwoPi;
    if (_engineRunning) {
        float target = std::max(wheelRpm, idle + (kLaunchRpm * redline - idle) * drive);
        target = std::min(target, 1.02f * redline);
        _rpm += (target - _rpm) * (1.0f - std::exp(-12.0f * dt));
    } else {
        _rpm *= std::exp(-3.0f * dt);
    }

    _shiftTimer = std::max(0.0f, _shiftTimer - dt);
    if (_gear >= 1 && _shiftTimer <= 0.0f && groundedCount >= 2) {
        const float rpm = roadRpm * ratio;
        // A light foot shifts up early, a heavy one holds the gear to the top of the revs.
        const float upshift = (kUpshiftLight + (kUpshiftRpm - kUpshiftLight) * drive) * redline;
        if (rpm > upshift && _gear < GearCount() && drive > 0.05f) {
            ++_gear;
            _shiftTimer = kShiftTime;
        } else if (_gear > 1 && rpm < (0.3f + 0.25f * drive) * redline) {
            --_gear;
            _shiftTimer = kShiftCut + 0.05f;
        }
        ratio = GearRatio(_gear);
    }

    float engineTorque = 0.0f;
    const bool shifting = _shiftTimer > kShiftCut;
    if (_engineRunning && drive > 0.0f && !shifting && wheelRpm < redline) {
        engineTorque = TorqueCurve(_rpm / redline) * _peakTorque * drive;
        if (_nitroActive) engineTorque *= 1.0f + _spec.nitroPowerBoost;
    }
    if (_gear == -1 && -forwardSpeed > _spec.reverseSpeedKmh / 3.6f) engineTorque = 0.0f;
    _throttleInUse = engineTorque > 0.0f ? drive : 0.0f;
    const float perWheel = engineTorque * ratio * kDrivelineEfficiency * (_gear == -1 ? -1.0f : 1.0f) /
                           static_cast<float>(std::max(drivenCount, 1));

    // Traction control leaves room for cornering: the harder the car turns, the less drive.
    const float yawRate = glm::dot(_body->AngularVelocity(), up);
    const float lateralUse = std::clamp(std::fabs(yawRate * speed) / (_spec.grip * kGravity), 0.0f, 1.0f);
    const float lateralShare = std::sqrt(std::max(0.2f, 1.0f - lateralUse * lateralUse));
    const float tc = std::clamp(_spec.tractionControl, 0.0f, 1.0f);
    const float r = _spec.wheelRadius;
    const bool parked = drive <= 0.0f && brake <= 0.0f && speed < 0.3f;
    const bool engineBraking = _engineRunning && drive <= 0.0f && speed > 1.0f;

    auto motorWanted = [&](int i) { return IsDriven(layout, i) && perWheel != 0.0f; };
    for (int i = 0; i < 4; ++i) {
        physics::WheelColliderComponent& w = *_wheels[i];
        const bool front = i < 2;
        const float nominal = std::max(w.SprungMass(), 0.1f * _spec.mass) * kGravity;
        const float load = grounded[i] ? hits[i].force : 0.0f;
        // Loaded tyres grip a little less per newton: weight transfer costs grip.
        const float loadFactor = grounded[i] ? std::clamp(std::pow(std::max(load, 1.0f) / nominal, -0.15f), 0.8f, 1.15f)
                                             : 1.0f;
        const float mu = _spec.grip * loadFactor;
        const float slide = (!front && c.handbrake && speed > 2.0f) ? 0.55f : 1.0f;
        w.SetForwardFriction(ForwardCurve(_spec.grip, loadFactor));
        w.SetSidewaysFriction(SidewaysCurve(_spec.grip * (front ? 1.0f : kRearSideGrip), loadFactor * slide));

        // Slip control: ease off while the tyre slips past its grip, give back while it holds.
        const float slip = grounded[i] ? hits[i].forwardSlip : 0.0f;
        _tractionShare[i] = std::fabs(slip) > kSlipLimit && motorWanted(i) ? std::max(0.2f, 0.8f * _tractionShare[i])
                                                                           : std::min(1.0f, _tractionShare[i] + kSlipRecovery * dt);
        _brakeShare[i] = -slip > kSlipLimit ? std::max(0.2f, 0.8f * _brakeShare[i])
                                            : std::min(1.0f, _brakeShare[i] + kSlipRecovery * dt);

        float motor = 0.0f;
        if (IsDriven(layout, i)) {
            const float cap = grounded[i] ? 0.9f * mu * load * r * lateralShare : 0.0f;
            const float controlled = std::clamp(perWheel * _tractionShare[i], -cap, cap);
            motor = perWheel + (controlled - perWheel) * tc;
        }
        float brakeTorque = brake * _maxBrakeTorque * 0.5f * (front ? _spec.brakeBias : 1.0f - _spec.brakeBias);
        // Anti-lock brakes keep the tyre short of locking and leave grip for the corner.
        if (_spec.antiLockBrakes && brake > 0.0f && grounded[i] && speed > 0.5f)
            brakeTorque = std::min(brakeTorque * _brakeShare[i], 0.95f * mu * load * r * lateralShare);
        brakeTorque += kRollingResistance * nominal * r;
        if (engineBraking && IsDriven(layout, i))
            brakeTorque += 0.08f * _peakTorque * ratio / static_cast<float>(std::max(drivenCount, 1));
        if (!front && c.handbrake) brakeTorque += _spec.handbrakeTorque;
        if (c.hold) brakeTorque += std::max(_spec.handbrakeTorque, _spec.mass * kGravity * r);
        else if (parked) brakeTorque += kParkHold * _spec.mass * kGravity * r * 0.25f;
        w.SetMotorTorque(motor);
        w.SetBrakeTorque(brakeTorque);
    }

    // Steering with Ackermann geometry: the inner wheel turns more.
    const float wanted = steer * SteerLimit(speed);
    std::array<float, 2> angles{wanted, wanted};
    if (std::fabs(wanted) > 0.01f) {
        const float turnRadius = _spec.wheelbase / std::tan(glm::radians(std::fabs(wanted)));
        const float inner = glm::degrees(std::atan(_spec.wheelbase / std::max(turnRadius - 0.5f * _spec.Track(), 0.1f)));
        const float outer = glm::degrees(std::atan(_spec.wheelbase / (turnRadius + 0.5f * _spec.Track())));
        const float sign = wanted > 0.0f ? 1.0f : -1.0f;
        angles[kFrontRight] = sign * (wanted > 0.0f ? inner : outer);
        angles[kFrontLeft] = sign * (wanted > 0.0f ? outer : inner);
    }
    for (int i = 0; i < 2; ++i) {
        _steerAngles[i] = MoveToward(_steerAngles[i], angles[i], kSteerRate * dt);
        _wheels[i]->SetSteerAngle(_steerAngles[i]);
    }

    Assist(c, velocity, 0.5f * (_steerAngles[0] + _steerAngles[1]), groundedCount, dt);
}

void CarPhysics::Assist(const CarControls& c, const glm::vec3& velocity, float steerDegrees, int grounded, float) {
    // Forces wake a sleeping body: a car at rest gets none.
    if (_body->IsSleeping()) return;
    const glm::quat rotation = _body->Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const float speed = glm::length(velocity);
    const float forwardSpeed = glm::dot(velocity, forward);

    // Anti-roll bars: the more compressed side is lifted, the other pressed down.
    const float travel = std::max(_spec.suspensionTravel, 1e-3f);
    // The front bar is the stiffer one: the car runs wide before its tail steps out.
    const float bar = _spec.antiRoll * _springRate * travel;
    for (int axle = 0; axle < 2; ++axle) {
        physics::WheelColliderComponent& left = *_wheels[2 * axle];
        physics::WheelColliderComponent& right = *_wheels[2 * axle + 1];
        const float force = (left.Compression() - right.Compression()) / travel * bar * (axle == 0 ? 1.3f : 0.7f);
        if (std::fabs(force) < 20.0f) continue;
        glm::vec3 position;
        glm::quat unused;
        if (left.IsGrounded()) {
            left.GetWorldPose(position, unused);
            _body->AddForceAtPosition(up * force, position);
        }
        if (right.IsGrounded()) {
            right.GetWorldPose(position, unused);
            _body->AddForceAtPosition(-up * force, position);
        }
    }

    if (grounded >= 2 && std::fabs(forwardSpeed) > 2.0f)
        _body->AddForce(-up * (_downforce * forwardSpeed * forwardSpeed));
    if (speed > 0.5f) _body->AddForce(-velocity * (speed * _drag));
    if (_nitroActive && grounded >= 2) _body->AddForce(forward * (_spec.mass * _spec.nitroThrust));

    // Stability: a car that turns faster than its wheels and tyres allow, or slides with its
    // tail out, is eased back toward where it is going.
    const float stability = std::clamp(_spec.stability, 0.0f, 1.0f);
    if (stability > 0.0f && speed > 5.0f && grounded >= 3 && !c.handbrake) {
        const float inertia = _spec.mass * (_spec.length * _spec.length + _spec.width * _spec.width) / 12.0f;
        const float kinematic = forwardSpeed * std::tan(glm::radians(steerDegrees)) / std::max(_spec.wheelbase, 0.5f);
        const float gripLimit = 1.15f * _spec.grip * kGravity / speed;
        const float wanted = std::clamp(kinematic, -gripLimit, gripLimit);
        const float yaw = glm::dot(_body->AngularVelocity(), up);
        const float excess = yaw - wanted;
        float torque = 0.0f;
        if (yaw * excess > 0.0f && std::fabs(excess) > kStabilityMargin)
            torque -= (excess - std::copysign(kStabilityMargin, excess)) * 8.0f;
        const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
        const float slide = std::atan2(glm::dot(velocity, right), std::max(std::fabs(forwardSpeed), 1.0f));
        if (forwardSpeed > 0.0f && std::fabs(slide) > kStabilitySlide)
            torque += (slide - std::copysign(kStabilitySlide, slide)) * 10.0f;
        if (torque != 0.0f) _body->AddTorque(up * (torque * inertia * stability));
    }
}

void CarPhysics::Update() {
    if (onEngineSound) onEngineSound(EngineSoundLevel(), _throttleInUse);
}

void CarPhysics::LateUpdate() {
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* visual = _visuals[i].Get();
        if (!visual || !_wheels[i]) continue;
        glm::vec3 position;
        glm::quat rotation;
        _wheels[i]->GetWorldPose(position, rotation);
        visual->GetTransform().SetPositionAndRotation(position, rotation);
    }
}

}  // namespace vehicle
