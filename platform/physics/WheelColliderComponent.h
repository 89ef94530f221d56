#pragma once
// A wheel of the nearest Rigidbody at or above its object: the wheel's centre with the
// suspension fully compressed is `Center` in the object's frame; it hangs up to
// SuspensionDistance below that along the body's down axis. It rolls along the body's +Z and
// steers about the body's up axis, whatever the object's own rotation. Settings are kept while there is no body and applied when the
// wheel is created (when both this component and the Rigidbody are enabled).

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/WheelCollider.h"

namespace physics {

class Collider;
class PhysicsSystem;
class Rigidbody;

struct WheelGroundHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 forwardDir{0.0f};
    glm::vec3 sidewaysDir{0.0f};
    float force = 0.0f;         // suspension force, N
    float forwardSlip = 0.0f;   // positive while spinning faster than the ground passes
    float sidewaysSlip = 0.0f;  // radians, positive sliding to the right
    Collider* collider = nullptr;  // the ground's collider component, if it has one
    std::string tag;               // the ground collider's tag
};

class WheelColliderComponent : public engine::Component {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float WheelMass() const { return _mass; }
    void SetWheelMass(float mass);
    float SuspensionDistance() const { return _suspensionDistance; }
    void SetSuspensionDistance(float distance);
    const SuspensionSpring& Spring() const { return _spring; }
    void SetSpring(const SuspensionSpring& spring);
    const FrictionCurve& ForwardFriction() const { return _forwardFriction; }
    void SetForwardFriction(const FrictionCurve& curve);
    const FrictionCurve& SidewaysFriction() const { return _sidewaysFriction; }
    void SetSidewaysFriction(const FrictionCurve& curve);
    float ForceAppPointDistance() const { return _forceAppPointDistance; }
    void SetForceAppPointDistance(float distance);
    std::uint32_t LayerMask() const { return _layerMask; }
    void SetLayerMask(std::uint32_t mask);

    // Inputs, read at every step.
    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float torque);
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float torque);
    float SteerAngle() const { return _steerAngle; }  // degrees, positive toward the body's +X
    void SetSteerAngle(float degrees);

    // State after the last step; at rest values while the wheel is not in the world.
    float Rpm() const;
    bool IsGrounded() const;
    bool GetGroundHit(WheelGroundHit& hit) const;
    float SprungMass() const;
    float Compression() const;  // 0 fully extended .. SuspensionDistance
    // The visible wheel; without a body, the object's own pose.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

    Rigidbody* AttachedRigidbody() const { return _rigidbody; }
    bool InWorld() const { return !_id.IsNone(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    void Acquire();
    void Release();
    void Detach();
    void Forget();
    WheelCollider* Core() const;
    void Apply(WheelCollider& core) const;

    glm::vec3 _center{0.0f};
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

    PhysicsSystem* _system = nullptr;
    Rigidbody* _rigidbody = nullptr;
    WheelId _id;
    bool _warned = false;
};

}  // namespace physics
