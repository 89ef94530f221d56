#include "platform/physics/detail/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace physics::detail {
namespace {

constexpr glm::vec3 kLocalUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kLocalForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kLocalRight{1.0f, 0.0f, 0.0f};
constexpr float kTwoPi = 6.28318530718f;
// Below this ground speed slips are measured against it, so that a car at rest does not
// read huge slips from tiny numerical motion.
constexpr float kSlipSpeedFloor = 1.0f;
constexpr float kMaxRimSpeed = 200.0f;  // m/s; keeps a spinning wheel in the air finite
// The tyre, the wheel spin and the brake are solved together, a few rounds over all
// wheels of the chassis, so that four wheels sharing one body agree.
constexpr int kIterations = 10;

float SpinInertia(const WheelCollider& wheel) {
    return std::max(0.5f * wheel.Mass() * wheel.Radius() * wheel.Radius(), 1e-3f);
}

float Grip(const FrictionCurve& curve, float slip) {
    // Up to the extremum the tyre holds like static friction, up to the peak; past it the
    // grip follows the curve down, so a sliding tyre keeps sliding until it slows.
    return curve.Evaluate(std::max(std::fabs(slip), curve.ExtremumSlip));
}

glm::quat SteerRotation(const WheelCollider& wheel) {
    return glm::angleAxis(glm::radians(wheel.SteerAngle()), kLocalUp);
}

float EffectiveInverseMass(const ChassisState& c, glm::vec3 arm, glm::vec3 dir) {
    const glm::vec3 a = glm::cross(arm, dir);
    return c.InverseMass + glm::dot(a, c.InverseInertiaWorld * a);
}

struct Work {
    bool Grounded = false;
    glm::vec3 Arm{0.0f};  // application point minus centre of mass
    glm::vec3 Forward{0.0f};
    glm::vec3 Side{0.0f};
    glm::vec3 GroundVelocity{0.0f};
    glm::vec3 SuspensionImpulse{0.0f};
    float KForward = 0.0f;
    float KSide = 0.0f;
    float MaxForward = 0.0f;  // impulse limits for this step
    float MaxSide = 0.0f;
    float MaxBrake = 0.0f;
    float AccForward = 0.0f;  // accumulated impulses
    float AccSide = 0.0f;
    float Brake = 0.0f;
};

// Three unknowns (total mass, two moments) solved in the least-squares sense; falls back to
// fewer constraints when the wheels lie on a line.
bool SolveShares(const std::vector<glm::vec2>& pos, float mass, bool useX, bool useZ,
                 std::vector<float>& out) {
    const std::size_t n = pos.size();
    const int rows = 1 + (useX ? 1 : 0) + (useZ ? 1 : 0);
    auto row = [&](int r, std::size_t i) -> float {
        if (r == 0) return 1.0f;
        if (r == 1 && useX) return pos[i].x;
        return pos[i].y;
    };
    glm::mat3 aat(0.0f);
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < rows; ++q) {
            float sum = 0.0f;
            for (std::size_t i = 0; i < n; ++i) sum += row(r, i) * row(q, i);
            aat[q][r] = sum;
        }
    for (int r = rows; r < 3; ++r) aat[r][r] = 1.0f;
    const float det = glm::determinant(aat);
    float scale = 1.0f;
    for (int r = 0; r < rows; ++r) scale *= std::max(aat[r][r], 1e-6f);
    if (std::fabs(det) < 1e-5f * scale) return false;
    const glm::vec3 lambda = glm::inverse(aat) * glm::vec3(mass, 0.0f, 0.0f);
    out.assign(n, 0.0f);
    float total = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float m = 0.0f;
        for (int r = 0; r < rows; ++r) m += row(r, i) * lambda[r];
        out[i] = std::max(m, 0.0f);
        total += out[i];
    }
    if (total <= 0.0f) return false;
    for (float& m : out) m *= mass / total;
    return true;
}

}  // namespace

WheelRay WheelSolver::RayOf(const WheelCollider& wheel, const ChassisState& chassis) {
    WheelRay ray;
    ray.Origin = chassis.Position + chassis.Rotation * wheel.Center();
    ray.Direction = -(chassis.Rotation * kLocalUp);
    ray.Length = wheel.SuspensionDistance() + wheel.Radius();
    return ray;
}

void WheelSolver::ComputeSprungMasses(std::span<WheelCollider* const> wheels,
                                      const ChassisState& chassis) {
    if (wheels.empty()) return;
    std::vector<glm::vec2> pos;
    pos.reserve(wheels.size());
    for (const WheelCollider* w : wheels) {
        const glm::vec3 p = w->Center() - chassis.LocalCenterOfMass;
        pos.emplace_back(p.x, p.z);
    }
    std::vector<float> shares;
    if (!SolveShares(pos, chassis.Mass, true, true, shares) &&
        !SolveShares(pos, chassis.Mass, false, true, shares) &&
        !SolveShares(pos, chassis.Mass, true, false, shares)) {
        shares.assign(wheels.size(), chassis.Mass / static_cast<float>(wheels.size()));
    }
    for (std::size_t i = 0; i < wheels.size(); ++i) wheels[i]->_sprungMass = shares[i];
}

void WheelSolver::Solve(std::span<WheelCollider* const> wheels, std::span<const WheelGround> ground,
                        const ChassisState& c, float dt, std::span<WheelOutput> out) {
    const glm::vec3 up = c.Rotation * kLocalUp;
    glm::vec3 v = c.LinearVelocity + c.Acceleration * dt;
    glm::vec3 w = c.AngularVelocity + c.AngularAcceleration * dt;
    std::vector<Work> work(wheels.size());

    auto applyImpulse = [&](glm::vec3 impulse, glm::vec3 arm) {
        v += impulse * c.InverseMass;
        w += c.InverseInertiaWorld * glm::cross(arm, impulse);
    };

    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& wheel = *wheels[i];
        const WheelGround& g = ground[i];
        Work& k = work[i];
        out[i] = WheelOutput{};
        const float radius = wheel.Radius();
        const float travel = wheel.SuspensionDistance();
        const float inertia = SpinInertia(wheel);
        const float maxBrake = std::max(wheel.BrakeTorque(), 0.0f) * dt;

        if (!g.Hit) {
            wheel._spin += wheel.MotorTorque() * dt / inertia;
            wheel._grounded = false;
            wheel._compression = 0.0f;
            wheel._hit = WheelHit{};
            const float slow = maxBrake / inertia;
            wheel._spin = std::fabs(wheel._spin) <= slow ? 0.0f
                                                         : wheel._spin - std::copysign(slow, wheel._spin);
            continue;
        }

        k.Grounded = true;
        wheel._grounded = true;
        wheel._compression = travel - std::clamp(g.Distance - radius, 0.0f, travel);

        const glm::vec3 heading = c.Rotation * (SteerRotation(wheel) * kLocalForward);
        const glm::vec3 n = g.Normal;
        glm::vec3 f = heading - n * glm::dot(n, heading);
        if (glm::dot(f, f) < 1e-6f) f = c.Rotation * kLocalForward - n * glm::dot(n, c.Rotation * kLocalForward);
        if (glm::dot(f, f) < 1e-6f) f = glm::cross(n, c.Rotation * kLocalRight);
        f = glm::normalize(f);
        const glm::vec3 s = glm::normalize(glm::cross(n, f));
        const glm::vec3 app = g.Point + up * wheel.ForceAppPointDistance();
        k.Arm = app - c.CenterOfMass;
        k.Forward = f;
        k.Side = s;
        k.GroundVelocity = g.Velocity;

        // Slips as the last step left them; they pick the grip available now.
        const glm::vec3 contactVelocity =
            c.LinearVelocity + glm::cross(c.AngularVelocity, g.Point - c.CenterOfMass) - g.Velocity;
        const float along = glm::dot(contactVelocity, f);
        const float across = glm::dot(contactVelocity, s);
        const float rim = wheel._spin * radius;
        const float forwardSlip = (rim - along) / std::max({std::fabs(along), std::fabs(rim), kSlipSpeedFloor});
        const float sidewaysSlip = std::atan2(across, std::max(std::fabs(along), kSlipSpeedFloor));

        // The spring carries the sprung weight at the target position and pushes back
        // from there; it never pulls the body down.
        // How fast the ray's length changes: motion toward the ground plane, seen along the
        // suspension axis. Sliding along the ground under a tilted body does not count.
        const float compressionSpeed = -glm::dot(contactVelocity, n) / std::max(glm::dot(up, n), 0.2f);
        const SuspensionSpring& spring = wheel.Spring();
        float load = wheel._sprungMass * std::max(0.0f, -glm::dot(c.Gravity, up)) +
                     spring.Spring * (wheel._compression - spring.TargetPosition * travel) +
                     spring.Damper * compressionSpeed;
        if (g.Distance < radius && compressionSpeed > 0.0f)
            load += wheel._sprungMass * compressionSpeed / dt;  // bump stop
        load = std::max(load, 0.0f);
        k.SuspensionImpulse = up * (load * dt);
        applyImpulse(k.SuspensionImpulse, k.Arm);

        k.MaxForward = Grip(wheel.ForwardFriction(), forwardSlip) * load * dt;
        k.MaxSide = Grip(wheel.SidewaysFriction(), sidewaysSlip) * load * dt;
        k.MaxBrake = maxBrake;
        k.KForward = EffectiveInverseMass(c, k.Arm, f);
        k.KSide = EffectiveInverseMass(c, k.Arm, s);
        wheel._spin += wheel.MotorTorque() * dt / inertia;  // after the slips: they describe the last step

        WheelHit& hit = wheel._hit;
        hit.Point = g.Point;
        hit.Normal = n;
        hit.ForwardDir = f;
        hit.SidewaysDir = s;
        hit.Force = load;
        hit.ForwardSlip = forwardSlip;
        hit.SidewaysSlip = sidewaysSlip;
        hit.Collider = g.Collider;
    }

    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            Work& k = work[i];
            if (!k.Grounded || (k.MaxForward <= 0.0f && k.MaxSide <= 0.0f)) continue;
            WheelCollider& wheel = *wheels[i];
            const float radius = wheel.Radius();
            const float inertia = SpinInertia(wheel);
            const glm::vec3 vc = v + glm::cross(w, k.Arm) - k.GroundVelocity;
            const float along = glm::dot(vc, k.Forward);
            const float across = glm::dot(vc, k.Side);
            const float spin = wheel._spin;

            // Brake impulse that would stop the wheel, given a tyre impulse dJ.
            auto brakeFor = [&](float dJ) {
                const float wanted = k.Brake + (radius * dJ - inertia * spin);
                return std::clamp(wanted, -k.MaxBrake, k.MaxBrake) - k.Brake;
            };

            // Longitudinal: the rim rolls on the ground; a holding brake also stops the rim.
            float dJ = 0.0f;
            float dB = 0.0f;
            if (k.MaxBrake > 0.0f) {
                dJ = -along / k.KForward;
                dB = radius * dJ - inertia * spin;
                if (std::fabs(k.Brake + dB) > k.MaxBrake) {
                    dB = std::copysign(k.MaxBrake, k.Brake + dB) - k.Brake;
                    dJ = (spin * radius - along + radius * dB / inertia) /
                         (radius * radius / inertia + k.KForward);
                }
            } else {
                dJ = (spin * radius - along) / (radius * radius / inertia + k.KForward);
            }
            float jf = std::clamp(k.AccForward + dJ, -k.MaxForward, k.MaxForward);
            float js = std::clamp(k.AccSide - across / k.KSide, -k.MaxSide, k.MaxSide);
            // Both directions share one friction ellipse: a locked or spinning tyre loses
            // its side grip.
            const float ef = k.MaxForward > 0.0f ? jf / k.MaxForward : 0.0f;
            const float es = k.MaxSide > 0.0f ? js / k.MaxSide : 0.0f;
            const float e = ef * ef + es * es;
            if (e > 1.0f) {
                const float shrink = 1.0f / std::sqrt(e);
                jf *= shrink;
                js *= shrink;
            }
            if (jf - k.AccForward != dJ) {
                dJ = jf - k.AccForward;
                dB = k.MaxBrake > 0.0f ? brakeFor(dJ) : 0.0f;
            }
            const float dS = js - k.AccSide;
            k.AccForward = jf;
            k.AccSide = js;
            k.Brake += dB;
            wheel._spin += (dB - radius * dJ) / inertia;
            applyImpulse(k.Forward * dJ + k.Side * dS, k.Arm);
        }
    }

    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& wheel = *wheels[i];
        const float maxSpin = kMaxRimSpeed / std::max(wheel.Radius(), 1e-3f);
        wheel._spin = std::clamp(wheel._spin, -maxSpin, maxSpin);
        wheel._spinAngle = std::fmod(wheel._spinAngle + wheel._spin * dt, kTwoPi);
        const Work& k = work[i];
        if (!k.Grounded) continue;
        const glm::vec3 impulse = k.SuspensionImpulse + k.Forward * k.AccForward + k.Side * k.AccSide;
        out[i].Apply = true;
        out[i].Force = impulse / dt;
        out[i].Point = c.CenterOfMass + k.Arm;
        out[i].GroundPoint = wheel._hit.Point;
    }
}

void WheelSolver::Rest(WheelCollider& wheel) {
    wheel._spin = 0.0f;
}

bool WheelSolver::TakeWakeRequest(WheelCollider& wheel) {
    const bool wake = wheel._motorTorque != 0.0f || wheel._motorTorque != wheel._lastMotorTorque ||
                      wheel._brakeTorque != wheel._lastBrakeTorque ||
                      wheel._steerAngle != wheel._lastSteerAngle;
    wheel._lastMotorTorque = wheel._motorTorque;
    wheel._lastBrakeTorque = wheel._brakeTorque;
    wheel._lastSteerAngle = wheel._steerAngle;
    return wake;
}

void WheelSolver::UpdatePose(WheelCollider& wheel, glm::vec3 bodyPosition, glm::quat bodyRotation) {
    const glm::vec3 local =
        wheel.Center() - kLocalUp * (wheel.SuspensionDistance() - wheel._compression);
    wheel._posePosition = bodyPosition + bodyRotation * local;
    wheel._poseRotation =
        bodyRotation * SteerRotation(wheel) * glm::angleAxis(wheel._spinAngle, kLocalRight);
}

}  // namespace physics::detail
