/*
 * Ties a wheel in the physics world to a scene object and keeps its settings whether or not that
 * wheel exists. Acquire finds a Rigidbody, creates the wheel and pushes the settings into it;
 * after that, setters store a value and forward it through Core, except that a new centre means a
 * new wheel. Release undoes Acquire, while Detach only drops the component's own links. Without a
 * wheel, state readers fall back to zero, false or the object's own pose.
 */
#include "platform/physics/WheelColliderComponent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ComponentSupport.h"

namespace physics {

void WheelColliderComponent::OnEnable() { Acquire(); }
void WheelColliderComponent::OnDisable() { Release(); }

// Looks the wheel up by id on each call instead of keeping a pointer to it. The result can be
// null, so callers test it.
WheelCollider* WheelColliderComponent::Core() const { return _system ? _system->World().GetWheel(_id) : nullptr; }

// Covers every setting but the centre, which goes in at creation. A setting missed here would stay
// at the wheel's default until its setter is next called.
void WheelColliderComponent::Apply(WheelCollider& core) const {
    core.SetRadius(_radius);
    core.SetMass(_mass);
    core.SetSuspensionDistance(_suspensionDistance);
    core.SetSpring(_spring);
    core.SetForwardFriction(_forwardFriction);
    core.SetSidewaysFriction(_sidewaysFriction);
    core.SetForceAppPointDistance(_forceAppPointDistance);
    core.SetLayerMask(_layerMask);
    core.SetMotorTorque(_motorTorque);
    core.SetBrakeTorque(_brakeTorque);
    core.SetSteerAngle(_steerAngle);
}

// Does nothing when the wheel already exists. A failed attempt leaves no links behind, so it can
// simply be called again later.
void WheelColliderComponent::Acquire() {
    if (InWorld()) return;
    PhysicsSystem* system = PhysicsSystem::Current();
    Rigidbody* rb = nullptr;
    // The search starts at the wheel's own object. A Rigidbody that is disabled or has no body is
    // passed over, so the wheel may attach to one further up.
    for (const engine::GameObject* go = &GetGameObject(); go && !rb; go = go->Parent()) {
        Rigidbody* candidate = go->GetComponent<Rigidbody>();
        if (candidate && candidate->IsActiveAndEnabled() && candidate->HasBody()) rb = candidate;
    }
    if (!system || !rb) {
        // _warned is never cleared, so repeated attempts log this at most once per component.
        if (!_warned)
            detail::ComponentWarning("wheel collider on '" + Name() +
                                     "' has no enabled Rigidbody on its object or a parent (or no physics "
                                     "system); it stays idle until one is enabled");
        _warned = true;
        return;
    }
    glm::vec3 position;
    glm::quat rotation;
    // _center is in this object's frame, but the wheel wants the body's. For an unrotated object
    // at (1, 0, 0) from the body, a _center of (0, 0.5, 0) becomes (1, 0.5, 0).
    detail::RelativePose(rb->GetTransform(), GetTransform(), position, rotation);
    _id = system->World().CreateWheel(rb->Id(), position + rotation * _center);
    WheelCollider* core = system->World().GetWheel(_id);
    if (!core) {
        // InWorld tests only _id, so leaving it set would make every later Acquire return early
        // without a wheel.
        _id = {};
        return;
    }
    Apply(*core);
    _system = system;
    _rigidbody = rb;
    // The Rigidbody and the system both keep a raw pointer to this component; Release takes it out
    // of both.
    rb->_wheels.push_back(this);
    system->Add(this);
}

void WheelColliderComponent::Release() {
    if (!_system) return;
    _system->World().DestroyWheel(_id);
    if (_rigidbody) std::erase(_rigidbody->_wheels, this);
    _system->Remove(this);
    // Comes last because the calls above still need _id, _rigidbody and _system.
    Forget();
}

// Unlike Release, this leaves the wheel in the world and the entry in the Rigidbody's _wheels
// alone, so both remain the caller's concern.
void WheelColliderComponent::Detach() {
    if (_system) _system->Remove(this);
    Forget();
}

void WheelColliderComponent::Forget() {
    _system = nullptr;
    _rigidbody = nullptr;
    _id = {};
}

void WheelColliderComponent::SetCenter(glm::vec3 center) {
    _center = center;
    // The centre is converted to the body's frame only in Acquire, so the wheel is made again.
    // This also repeats the search for a Rigidbody.
    if (InWorld()) {
        Release();
        Acquire();
    }
}

void WheelColliderComponent::SetRadius(float radius) {
    _radius = std::max(radius, 0.01f);
    if (WheelCollider* w = Core()) w->SetRadius(_radius);
}

void WheelColliderComponent::SetWheelMass(float mass) {
    _mass = std::max(mass, 0.01f);
    if (WheelCollider* w = Core()) w->SetMass(_mass);
}

void WheelColliderComponent::SetSuspensionDistance(float distance) {
    _suspensionDistance = std::max(distance, 0.0f);
    if (WheelCollider* w = Core()) w->SetSuspensionDistance(_suspensionDistance);
}

void WheelColliderComponent::SetSpring(const SuspensionSpring& spring) {
    // Stored as given, while the wheel clamps its own copy: with a TargetPosition of 1.5, Spring()
    // returns 1.5 but the wheel uses 1.
    _spring = spring;
    if (WheelCollider* w = Core()) w->SetSpring(spring);
}

void WheelColliderComponent::SetForwardFriction(const FrictionCurve& curve) {
    _forwardFriction = curve;
    if (WheelCollider* w = Core()) w->SetForwardFriction(curve);
}

void WheelColliderComponent::SetSidewaysFriction(const FrictionCurve& curve) {
    _sidewaysFriction = curve;
    if (WheelCollider* w = Core()) w->SetSidewaysFriction(curve);
}

void WheelColliderComponent::SetForceAppPointDistance(float distance) {
    _forceAppPointDistance = distance;
    if (WheelCollider* w = Core()) w->SetForceAppPointDistance(distance);
}

void WheelColliderComponent::SetLayerMask(std::uint32_t mask) {
    _layerMask = mask;
    if (WheelCollider* w = Core()) w->SetLayerMask(mask);
}

void WheelColliderComponent::SetMotorTorque(float torque) {
    _motorTorque = torque;
    if (WheelCollider* w = Core()) w->SetMotorTorque(torque);
}

void WheelColliderComponent::SetBrakeTorque(float torque) {
    _brakeTorque = std::max(torque, 0.0f);
    if (WheelCollider* w = Core()) w->SetBrakeTorque(_brakeTorque);
}

void WheelColliderComponent::SetSteerAngle(float degrees) {
    _steerAngle = degrees;
    if (WheelCollider* w = Core()) w->SetSteerAngle(degrees);
}

float WheelColliderComponent::Rpm() const {
    const WheelCollider* w = Core();
    return w ? w->Rpm() : 0.0f;
}

bool WheelColliderComponent::IsGrounded() const {
    const WheelCollider* w = Core();
    return w && w->IsGrounded();
}

bool WheelColliderComponent::GetGroundHit(WheelGroundHit& hit) const {
    const WheelCollider* w = Core();
    WheelHit core;
    // On false the caller's hit is left untouched.
    if (!w || !w->GetGroundHit(core)) return false;
    hit.point = core.Point;
    hit.normal = core.Normal;
    hit.forwardDir = core.ForwardDir;
    hit.sidewaysDir = core.SidewaysDir;
    hit.force = core.Force;
    hit.forwardSlip = core.ForwardSlip;
    hit.sidewaysSlip = core.SidewaysSlip;
    // _system cannot be null here, since Core returned a wheel.
    hit.collider = _system->FindCollider(core.Collider.UserHandle);
    hit.tag = core.Collider.Tag;
    return true;
}

float WheelColliderComponent::SprungMass() const {
    const WheelCollider* w = Core();
    return w ? w->SprungMass() : 0.0f;
}

float WheelColliderComponent::Compression() const {
    const WheelCollider* w = Core();
    return w ? w->Compression() : 0.0f;
}

void WheelColliderComponent::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    if (const WheelCollider* w = Core()) {
        w->GetWorldPose(position, rotation);
        return;
    }
    // With no suspension state to go by, the wheel is shown at its fully compressed centre,
    // without steer or spin.
    position = GetTransform().TransformPoint(_center);
    rotation = GetTransform().Rotation();
}

}  // namespace physics
