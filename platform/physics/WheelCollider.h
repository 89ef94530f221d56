#pragma once
// A ray-cast wheel on a dynamic body: a spring and damper along the body's down axis and a
// tyre that grips the ground with slip-dependent friction. The world steps every wheel of
// a body just before it steps the body and applies the wheel's forces at its contact point.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace physics {

namespace detail {
class WheelSolver;
}

// Grip as a function of slip: rises to the extremum, then falls toward the asymptote and
// stays there. Values are fractions of the wheel's load; Stiffness scales the whole curve.
struct FrictionCurve {
    float ExtremumSlip = 0.4f;
    float ExtremumValue = 1.0f;
    float AsymptoteSlip = 0.8f;
    float AsymptoteValue = 0.5f;
    float Stiffness = 1.0f;

    float Evaluate(float slip) const;  // the curve's value at |slip|, times Stiffness
};

struct SuspensionSpring {
    float Spring = 35000.0f;      // N/m, pulling toward the target position
    float Damper = 4500.0f;       // N per m/s of compression speed
    float TargetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
};

struct WheelHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    glm::vec3 ForwardDir{0.0f};   // rolling direction on the ground
    glm::vec3 SidewaysDir{0.0f};  // toward the wheel's right on the ground
    float Force = 0.0f;           // suspension force, N
    float ForwardSlip = 0.0f;     // positive while the tyre spins faster than the ground passes
    float SidewaysSlip = 0.0f;    // slip angle in radians, positive sliding to the right
    ColliderInfo Collider;
};

class WheelCollider {
public:
    WheelCollider(BodyId body, glm::vec3 center);

    BodyId Body() const { return _body; }

    // Geometry and tuning.
    // Center: the wheel's centre with the suspension fully compressed, in the body's frame.
    // The wheel hangs up to SuspensionDistance below it.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { _center = center; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Mass() const { return _mass; }  // of the wheel, for its spin inertia
    void SetMass(float mass);
    float SuspensionDistance() const { return _suspensionDistance; }
    void SetSuspensionDistance(float distance);
    const SuspensionSpring& Spring() const { return _spring; }
    void SetSpring(const SuspensionSpring& spring);
    const FrictionCurve& ForwardFriction() const { return _forwardFriction; }
    void SetForwardFriction(const FrictionCurve& curve) { _forwardFriction = curve; }
    const FrictionCurve& SidewaysFriction() const { return _sidewaysFriction; }
    void SetSidewaysFriction(const FrictionCurve& curve) { _sidewaysFriction = curve; }
    // Tyre forces act this far above the contact point; raising it reduces body roll.
    float ForceAppPointDistance() const { return _forceAppPointDistance; }
    void SetForceAppPointDistance(float distance) { _forceAppPointDistance = distance; }
    // Layers the wheel stands on, further limited by the body's own collision layers.
    std::uint32_t LayerMask() const { return _layerMask; }
    void SetLayerMask(std::uint32_t mask) { _layerMask = mask; }

    // Inputs, read at every step.
    float MotorTorque() const { return _motorTorque; }  // N·m, positive drives forward
    void SetMotorTorque(float torque) { _motorTorque = torque; }
    float BrakeTorque() const { return _brakeTorque; }  // N·m, at most this much held against the spin
    void SetBrakeTorque(float torque);
    float SteerAngle() const { return _steerAngle; }  // degrees about the body's up axis, positive toward +X
    void SetSteerAngle(float degrees) { _steerAngle = degrees; }

    // State after the last step.
    float Rpm() const;
    float AngularVelocity() const { return _spin; }  // rad/s
    bool IsGrounded() const { return _grounded; }
    bool GetGroundHit(WheelHit& hit) const;  // false while in the air
    float SprungMass() const { return _sprungMass; }  // the share of the body this wheel carries
    float Compression() const { return _compression; }  // 0 fully extended .. SuspensionDistance
    // The visible wheel: its centre and its rotation (steer and spin included).
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

private:
    friend class detail::WheelSolver;

    BodyId _body;
    glm::vec3 _center;
    float _radius = 0.5f;
    float _mass = 20.0f;
    float _suspensionDistance = 0.3f;
    SuspensionSpring _spring;
    FrictionCurve _forwardFriction;
    FrictionCurve _sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float _forceAppPointDistance = 0.0f;
    std::uint32_t _layerMask = kAllLayers;

    float _motorTorque = 0.0f;
    float _brakeTorque = 0.0f;
    float _steerAngle = 0.0f;

    float _spin = 0.0f;       // rad/s
    float _spinAngle = 0.0f;  // rad, for the visible wheel
    bool _grounded = false;
    WheelHit _hit;
    float _sprungMass = 0.0f;
    float _compression = 0.0f;
    glm::vec3 _posePosition{0.0f};
    glm::quat _poseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Inputs seen at the previous step; a change wakes a sleeping body.
    float _lastMotorTorque = 0.0f;
    float _lastBrakeTorque = 0.0f;
    float _lastSteerAngle = 0.0f;
};

}  // namespace physics
