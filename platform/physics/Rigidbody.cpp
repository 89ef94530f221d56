/*
 * Keeps one simulated body in step with a component's enabled state and passes property changes
 * and forces on to it. Settings live in the component's own fields, so they can be changed with no
 * body present; enabling copies them into a body description, and later setters update both the
 * field and the live body. Velocities are the exception: while a body exists the world holds them,
 * and the fields only carry starting values. Colliders and wheels below are handed over when the
 * body appears and released before it is destroyed.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/physics/detail/ComponentSupport.h"

namespace physics {

// Null means there is no live body. The accessors below branch on this, so they can be called
// before enabling or after disabling.
PhysicsWorld* Rigidbody::World() const { return _system && HasBody() ? &_system->World() : nullptr; }

void Rigidbody::OnEnable() { Acquire(); }
void Rigidbody::OnDisable() { Release(); }

// Calling this again while a body exists does nothing, so no second body is made.
void Rigidbody::Acquire() {
    if (HasBody()) return;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        if (!_warnedNoSystem)
            detail::ComponentWarning("Rigidbody on '" + Name() +
                                     "' found no physics system; create a PhysicsSystem before enabling bodies");
        _warnedNoSystem = true;
        return;
    }
    const engine::Transform& t = GetTransform();
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    desc.Position = t.Position();
    desc.Rotation = t.Rotation();
    desc.Layer = GetGameObject().Layer();
    desc.UserHandle = InstanceId();
    desc.Friction = friction;
    desc.Restitution = bounciness;
    desc.Mass = _mass;
    desc.IsKinematic = _kinematic;
    desc.UseGravity = _useGravity;
    desc.CenterOfMass = _centerOfMass;
    desc.LinearDamping = _drag;
    desc.AngularDamping = _angularDrag;
    desc.ContinuousCollision = continuousCollision;
    desc.LinearVelocity = _velocity;
    desc.AngularVelocity = _angularVelocity;
    _body = system->World().CreateBody(desc);
    // On failure _system stays null, so World() keeps returning null and the component goes on
    // working from its stored fields.
    if (_body.IsNone()) return;
    _system = system;
    // These must equal the pose just given to the body: Position() and Rotation() compare the
    // transform with them exactly to detect a move by game code.
    _syncedPosition = desc.Position;
    _syncedRotation = desc.Rotation;
    _syncedLayer = desc.Layer;
    _pulledPosition = desc.Position;
    _pulledRotation = desc.Rotation;
    system->Add(this);

    // Colliders and wheels below that were enabled before this body join it now.
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        // Colliders already on this body are skipped, and those for which FindRigidbody() gives
        // another body stay there. The rest may already be in the world without this body, so they
        // are released before being acquired again.
        if (c->IsActiveAndEnabled() && c->_rigidbody != this && c->CanMove() && c->FindRigidbody() == this) {
            c->Release();
            c->Acquire();
        }
    }
    for (WheelColliderComponent* w : GetComponentsInChildren<WheelColliderComponent>()) {
        if (w->IsActiveAndEnabled() && !w->InWorld()) w->Acquire();
    }
}

void Rigidbody::Release() {
    // Dropped even when there is no body, so a target requested before disabling cannot move a
    // body created later.
    _movePosition.reset();
    _moveRotation.reset();
    // A body enabled again starts at rest, like a car taken from a pool.
    _velocity = glm::vec3(0.0f);
    _angularVelocity = glm::vec3(0.0f);
    if (!HasBody()) return;
    // The copies serve both the detach loops and the re-acquire loops at the end. With the members
    // emptied first, a Detach that touches those lists cannot upset the iteration.
    const std::vector<Collider*> colliders = _colliders;
    const std::vector<WheelColliderComponent*> wheels = _wheels;
    _colliders.clear();
    _wheels.clear();
    for (Collider* c : colliders) c->Detach();
    for (WheelColliderComponent* w : wheels) w->Detach();
    // Destroying the body also invalidates its wheel pointers, so the wheels are detached before
    // this. _system is still needed here and is cleared only afterwards.
    _system->World().DestroyBody(_body);
    _system->Remove(this);
    _system = nullptr;
    _body = {};

    // Only this component went: its colliders stay in the world as static ones (or join a
    // body further up). When the whole object goes they follow on their own.
    const engine::GameObject& go = GetGameObject();
    if (!go.ActiveInHierarchy() || go.IsDestroyPending()) return;
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled()) c->Acquire();
    for (WheelColliderComponent* w : wheels)
        if (w->IsActiveAndEnabled()) w->Acquire();
}

// Drops the ids and pointers without calling the world or the system, unlike Release(). Nothing is
// destroyed or re-acquired, and stored velocities and pending moves are kept.
void Rigidbody::Forget() {
    for (Collider* c : _colliders) c->Forget();
    for (WheelColliderComponent* w : _wheels) w->Forget();
    _colliders.clear();
    _wheels.clear();
    _system = nullptr;
    _body = {};
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // The previous mass stays in force.
    if (!(mass > 0.0f)) {
        detail::ComponentWarning("Rigidbody on '" + Name() + "': mass must be positive");
        return;
    }
    _mass = mass;
    if (PhysicsWorld* w = World()) w->SetMass(_body, mass);
}

void Rigidbody::SetDrag(float drag) {
    // A negative value becomes zero: -0.5 is stored as 0. The world takes both damping values in
    // one call, so the unchanged one is sent along.
    _drag = std::max(drag, 0.0f);
    if (PhysicsWorld* w = World()) w->SetDamping(_body, _drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    if (PhysicsWorld* w = World()) w->SetDamping(_body, _drag, _angularDrag);
}

glm::vec3 Rigidbody::CenterOfMass() const {
    // The live body can report a centre computed from its colliders. Without a body only an
    // explicit override is known, and the local origin stands in when there is none.
    if (const PhysicsWorld* w = World()) return w->GetCenterOfMass(_body);
    return _centerOfMass.value_or(glm::vec3(0.0f));
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
    _centerOfMass = local;
    if (PhysicsWorld* w = World()) w->SetCenterOfMass(_body, local);
}

void Rigidbody::ResetCenterOfMass() {
    // An empty optional, rather than a zero vector, is what lets the next body be created without
    // an override.
    _centerOfMass.reset();
    if (PhysicsWorld* w = World()) w->ResetCenterOfMass(_body);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    if (const PhysicsWorld* w = World()) return w->GetWorldCenterOfMass(_body);
    return GetTransform().TransformPoint(CenterOfMass());
}

void Rigidbody::SetKinematic(bool kinematic) {
    _kinematic = kinematic;
    if (PhysicsWorld* w = World()) w->SetKinematic(_body, kinematic);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (PhysicsWorld* w = World()) w->SetUseGravity(_body, useGravity);
}

glm::vec3 Rigidbody::Velocity() const {
    if (const PhysicsWorld* w = World()) return w->GetVelocity(_body);
    return _velocity;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    // With a live body the field is left alone. A velocity set beforehand waits in the field until
    // Acquire() copies it into the new body, unless Release() zeroes it first.
    if (PhysicsWorld* w = World()) w->SetVelocity(_body, velocity);
    else _velocity = velocity;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (const PhysicsWorld* w = World()) return w->GetAngularVelocity(_body);
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* w = World()) w->SetAngularVelocity(_body, velocity);
    else _angularVelocity = velocity;
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    if (const PhysicsWorld* w = World()) return w->GetPointVelocity(_body, worldPoint);
    return _velocity;
}

// A transform moved by game code since the last step is where the body is going to be.
glm::vec3 Rigidbody::Position() const {
    const PhysicsWorld* w = World();
    const glm::vec3 p = GetTransform().Position();
    // A pending move wins, then a transform changed since the last sync, then the body. With a
    // synced x of 2, a transform at 5 returns 5, one still at 2 returns the body's own position,
    // and after MovePosition to 8 the result is 8.
    if (_movePosition) return *_movePosition;
    return w && p == _syncedPosition ? w->GetPosition(_body) : p;
}

glm::quat Rigidbody::Rotation() const {
    const PhysicsWorld* w = World();
    const glm::quat q = GetTransform().Rotation();
    if (_moveRotation) return *_moveRotation;
    // The comparison is by component, so q and -q count as different although they are the same
    // rotation; the transform's value is then returned.
    return w && q == _syncedRotation ? w->GetRotation(_body) : q;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    // Without a body the force is discarded, not stored for later as a velocity would be. The
    // other force and torque calls behave the same way.
    if (PhysicsWorld* w = World()) w->AddForce(_body, force, mode);
}

void Rigidbody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) {
    if (PhysicsWorld* w = World()) w->AddRelativeForce(_body, localForce, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (PhysicsWorld* w = World()) w->AddForceAtPosition(_body, force, worldPoint, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (PhysicsWorld* w = World()) w->AddTorque(_body, torque, mode);
}

void Rigidbody::AddRelativeTorque(glm::vec3 localTorque, ForceMode mode) {
    if (PhysicsWorld* w = World()) w->AddRelativeTorque(_body, localTorque, mode);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = World();
    return w && w->IsSleeping(_body);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* w = World()) w->Sleep(_body);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = World()) w->WakeUp(_body);
}

// Only records the target; the body is not touched here, yet Position() reports the new value at
// once.
void Rigidbody::MovePosition(glm::vec3 position) { _movePosition = position; }
// Normalised on entry so Rotation() can return the target as it is; a quaternion with w = 2 and
// the rest zero is stored with w = 1.
void Rigidbody::MoveRotation(glm::quat rotation) { _moveRotation = glm::normalize(rotation); }

}  // namespace physics
