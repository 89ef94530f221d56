#pragma once
// A moving body for its object. Colliders on this object and on its children (down to the
// next Rigidbody) become its shape; wheel colliders below it ride on it. The body exists while
// the component is enabled; settings made before that are kept and applied on creation.
//
// The object's tag and layer go into the body. Moving the object's transform teleports the
// body at the next step (velocity kept); a kinematic body follows its transform, pushing what
// is in the way.

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace physics {

class Collider;
class PhysicsSystem;
class PhysicsWorld;
class WheelColliderComponent;

class Rigidbody : public engine::Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular drag, per second (velocity *= 1 / (1 + drag * dt)).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Local to the object; without one the volume centroid of the colliders is used.
    glm::vec3 CenterOfMass() const;
    void SetCenterOfMass(glm::vec3 local);
    void ResetCenterOfMass();
    glm::vec3 WorldCenterOfMass() const;
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Taken when the body is created (on enable).
    float friction = 0.6f;
    float bounciness = 0.0f;
    bool continuousCollision = true;

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;  // rad/s
    void SetAngularVelocity(glm::vec3 velocity);
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;
    // Pose of the body (the object's origin) as the last step left it, or where the object's
    // transform or a MovePosition/MoveRotation puts it at the next step.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 localTorque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Kinematic bodies get there during the next step, pushing; dynamic ones are placed there
    // before it. The transform follows after the step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    // The body in the world; none while disabled or without a physics system.
    BodyId Id() const { return _body; }
    bool HasBody() const { return !_body.IsNone(); }
    const std::vector<Collider*>& AttachedColliders() const { return _colliders; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsSystem;
    friend class WheelColliderComponent;

    void Acquire();
    void Release();
    void Forget();  // the system is gone
    PhysicsWorld* World() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    std::optional<glm::vec3> _centerOfMass;
    bool _kinematic = false;
    bool _useGravity = true;
    glm::vec3 _velocity{0.0f};  // kept while there is no body
    glm::vec3 _angularVelocity{0.0f};

    PhysicsSystem* _system = nullptr;
    BodyId _body;
    std::vector<Collider*> _colliders;
    std::vector<WheelColliderComponent*> _wheels;
    // What the transform held after the last sync; a difference means game code moved it.
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _syncedLayer = 0;
    // The body's pose when it was last written into the transform.
    glm::vec3 _pulledPosition{0.0f};
    glm::quat _pulledRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _kinematicMoved = false;  // a kinematic move happens in this step: write the pose back
    std::optional<glm::vec3> _movePosition;
    std::optional<glm::quat> _moveRotation;
    bool _warnedNoSystem = false;
};

}  // namespace physics
