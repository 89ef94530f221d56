/*
 * Joins the components to the physics world. Each FixedStep pushes poses, layers and tags changed
 * by game code into the world, steps it, writes moved bodies back to their transforms and then
 * calls the trigger and collision hooks. Colliders and bodies are registered here under their
 * instance id, which comes back from the world as a user handle, so events and query hits find
 * their component again. The _synced and _pulled values kept on the components tell a move by game
 * code from one the simulation made. Physics offers the queries on the current system.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/physics/detail/ComponentSupport.h"

namespace physics {
namespace {

PhysicsSystem* g_current = nullptr;

// Calls `hook` on every active and enabled component of `go`. The list is taken first:
// hooks may add, disable or destroy components.
template <class F>
void CallComponents(engine::GameObject& go, std::vector<engine::Ref<engine::Component>>& scratch, F&& hook) {
    scratch.clear();
    for (const auto& c : go.Components())
        if (c->IsActiveAndEnabled()) scratch.emplace_back(c.get());
    for (const auto& ref : scratch) {
        engine::Component* c = ref.Get();
        // The second check drops components that an earlier hook removed or switched off; ones
        // added meanwhile wait for the next event.
        if (c && c->IsActiveAndEnabled()) hook(*c);
    }
}

// The collider's own object, then the object of its Rigidbody when that is another one.
template <class F>
void Deliver(Collider& self, std::vector<engine::Ref<engine::Component>>& scratch, F&& hook) {
    // Both references are taken before the first hook runs, because a hook may destroy self, which
    // is not touched after that.
    engine::Ref<engine::GameObject> own(&self.GetGameObject());
    engine::Ref<engine::GameObject> body(self.AttachedRigidbody() ? &self.AttachedRigidbody()->GetGameObject()
                                                                   : nullptr);
    CallComponents(*own, scratch, hook);
    if (body && body != own.Get()) CallComponents(*body, scratch, hook);
}

const ContactPoint* Deepest(const std::vector<ContactPoint>& contacts) {
    const ContactPoint* best = nullptr;
    // Separations 0.01, -0.03 and -0.01 pick -0.03. The first of equals wins, and an empty list
    // gives null.
    for (const ContactPoint& c : contacts)
        if (!best || c.Separation < best->Separation) best = &c;
    return best;
}

}  // namespace

PhysicsSystem::PhysicsSystem(engine::Engine& engine) : _engine(engine) {
    if (g_current) detail::ComponentWarning("a second physics system was created; it replaces the first");
    g_current = this;
    _engine.AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    // The engine may be gone or replaced by now, and then _engine must not be touched.
    if (engine::Engine::TryGet() == &_engine) _engine.RemoveSystem(this);
    for (Rigidbody* rb : _bodies) rb->Forget();
    // Forget rather than Release: Release would call Remove and change this list during the walk.
    // Unwatch has to come as well, because _changed goes away with the system.
    for (Collider* c : _colliders) {
        c->GetGameObject().Unwatch();
        c->Forget();
    }
    for (WheelColliderComponent* w : _wheels) w->Forget();
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::Add(Rigidbody* body) {
    _bodies.push_back(body);
    _bodyByHandle[body->InstanceId()] = body;
}

void PhysicsSystem::Remove(Rigidbody* body) {
    std::erase(_bodies, body);
    _bodyByHandle.erase(body->InstanceId());
}

// A city holds thousands of colliders: they leave their list by swapping with the last one.
void PhysicsSystem::Add(Collider* collider) {
    // Has to come before the increment: a wrap to 0 would sort the newest collider ahead of older
    // ones.
    if (_lastSerial == std::numeric_limits<std::uint32_t>::max()) Renumber();
    collider->_serial = ++_lastSerial;
    collider->_registry = static_cast<int>(_colliders.size());
    _colliders.push_back(collider);
    // Tag, layer and pose were taken when the collider was created; later changes are noted.
    engine::GameObject& go = collider->GetGameObject();
    collider->_syncedStateVersion = go.StateVersion();
    go.Watch(_changed);
    _colliderByHandle[collider->InstanceId()] = collider;
}

// The serials ran out: the registered colliders are numbered again from 1, keeping their order.
void PhysicsSystem::Renumber() {
    // Sorts a copy, since _registry holds slots in _colliders that must not move. Serials 7,
    // 4294967295 and 12 become 1, 3 and 2.
    std::vector<Collider*> order = _colliders;
    std::sort(order.begin(), order.end(), [](const Collider* a, const Collider* b) { return a->_serial < b->_serial; });
    _lastSerial = 0;
    for (Collider* c : order) c->_serial = ++_lastSerial;
}

void PhysicsSystem::Remove(Collider* collider) {
    const int slot = collider->_registry;
    if (slot >= 0 && slot < static_cast<int>(_colliders.size()) && _colliders[slot] == collider) {
        // Removing B from A, B, C, D moves D into slot 1. The last collider is assigned to itself,
        // and the -1 below then overwrites the slot written here, so that reset has to stay after
        // this block.
        _colliders[slot] = _colliders.back();
        _colliders[slot]->_registry = slot;
        _colliders.pop_back();
        collider->GetGameObject().Unwatch();
    }
    collider->_registry = -1;
    _colliderByHandle.erase(collider->InstanceId());
}

void PhysicsSystem::Add(WheelColliderComponent* wheel) { _wheels.push_back(wheel); }
void PhysicsSystem::Remove(WheelColliderComponent* wheel) { std::erase(_wheels, wheel); }

Collider* PhysicsSystem::FindCollider(std::uint64_t handle) const {
    const auto it = _colliderByHandle.find(handle);
    return it == _colliderByHandle.end() ? nullptr : it->second;
}

Rigidbody* PhysicsSystem::FindRigidbody(std::uint64_t handle) const {
    const auto it = _bodyByHandle.find(handle);
    return it == _bodyByHandle.end() ? nullptr : it->second;
}

void PhysicsSystem::FixedStep(float step) {
    // The order matters: the step has to see poses set by game code, and the hooks have to see
    // transforms that match the contacts just found.
    SyncTransforms();
    _world.Step(step);
    PullTransforms();
    DispatchEvents();
}

void PhysicsSystem::SyncTransforms() {
    for (Rigidbody* rb : _bodies) {
        const engine::Transform& t = rb->GetTransform();
        const engine::GameObject& go = rb->GetGameObject();
        const glm::vec3 p = t.Position();
        const glm::quat q = t.Rotation();
        // Compares with the pose left by the last sync or pull, so the simulation's own writes do
        // not count as a move.
        const bool moved = p != rb->_syncedPosition || q != rb->_syncedRotation;
        rb->_syncedPosition = p;
        rb->_syncedRotation = q;
        if (go.Layer() != rb->_syncedLayer) {
            rb->_syncedLayer = go.Layer();
            _world.SetLayer(rb->_body, go.Layer());
        }
        if (!moved && !rb->_movePosition && !rb->_moveRotation) continue;
        // A requested pose wins, then a moved transform, then the world's own pose. With only a
        // rotation requested and the transform unmoved, the position stays what the world has.
        const glm::vec3 position = rb->_movePosition.value_or(moved ? p : _world.GetPosition(rb->_body));
        const glm::quat rotation = rb->_moveRotation.value_or(moved ? q : _world.GetRotation(rb->_body));
        rb->_movePosition.reset();
        rb->_moveRotation.reset();
        if (rb->_kinematic) {
            _world.MoveKinematic(rb->_body, position, rotation);
            // Tells PullTransforms to read this body back after the step; kinematic bodies that
            // were not moved are skipped there.
            rb->_kinematicMoved = true;
        } else {
            _world.SetPose(rb->_body, position, rotation);
        }
    }
    // Only the objects noted as changed since the last step. Nothing here moves a transform,
    // but the list is taken first all the same.
    _changedTaken.swap(_changed);
    for (engine::GameObject* go : _changedTaken) {
        // Cleared before the work, so that a later change can put the object on the list again.
        go->ClearChangeNote();
        const std::uint32_t stateVersion = go->StateVersion();
        // The object's registered colliders: the components that the handle map names.
        _objectColliders.clear();
        for (const auto& component : go->Components()) {
            // The handle finds a candidate; the pointer and slot checks confirm that it is this
            // very component and that it is still registered.
            const auto found = _colliderByHandle.find(component->InstanceId());
            if (found == _colliderByHandle.end() || static_cast<engine::Component*>(found->second) != component.get())
                continue;
            Collider* c = found->second;
            if (c->_registry >= 0 && c->_registry < static_cast<int>(_colliders.size()) &&
                _colliders[static_cast<std::size_t>(c->_registry)] == c)
                _objectColliders.push_back(c);
        }
        // Sorted by registration, so the world gets its calls in an order that does not depend on
        // the order of the components.
        if (_objectColliders.size() > 1)
            std::sort(_objectColliders.begin(), _objectColliders.end(),
                      [](const Collider* a, const Collider* b) { return a->_serial < b->_serial; });
        for (Collider* c : _objectColliders) {
            if (stateVersion != c->_syncedStateVersion) {
                c->_syncedStateVersion = stateVersion;
                // The world keeps each tag once; setting the one it has changes nothing.
                _world.SetColliderTag(c->_id, go->Tag());
                // A collider on a Rigidbody has no layer of its own in the world; the first loop
                // sets the layer of the whole body.
                if (!c->_ownBody.IsNone() && go->Layer() != c->_syncedLayer) {
                    c->_syncedLayer = go->Layer();
                    _world.SetLayer(c->_ownBody, go->Layer());
                }
            }
            if (c->_ownBody.IsNone()) continue;
            const engine::Transform& t = c->GetTransform();
            // This read also clears the dirty flag. MarkDirty stops at a dirty transform without
            // noting a change, so without the read the next move could go unseen.
            const glm::mat4& m = t.LocalToWorldMatrix();
            if (m == c->_syncedMatrix) continue;
            c->_syncedMatrix = m;
            // Only position and rotation are passed on; a new scale takes a Refresh().
            _world.SetPose(c->_ownBody, glm::vec3(m[3]), t.Rotation());
        }
    }
    _changedTaken.clear();
}

void PhysicsSystem::PullTransforms() {
    for (Rigidbody* rb : _bodies) {
        if (rb->_kinematic && !rb->_kinematicMoved) continue;
        rb->_kinematicMoved = false;
        const glm::vec3 p = _world.GetPosition(rb->_body);
        const glm::quat q = _world.GetRotation(rb->_body);
        if (p == rb->_pulledPosition && q == rb->_pulledRotation) continue;  // asleep
        rb->_pulledPosition = p;
        rb->_pulledRotation = q;
        engine::Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(p, q);
        // Read back rather than copied from p and q: going through a parent's matrix can round the
        // values, and the exact comparison in SyncTransforms would take that for a move by game
        // code.
        rb->_syncedPosition = t.Position();
        rb->_syncedRotation = t.Rotation();
    }
}

void PhysicsSystem::DispatchEvents() {
    std::vector<engine::Ref<engine::Component>> scratch;
    // Only Step changes the event lists, so hooks cannot disturb this walk.
    for (const TriggerEvent& e : _world.TriggerEvents()) {
        // Looked up for each event, as hooks of earlier events may have removed either collider.
        engine::Ref<Collider> trigger(FindCollider(e.Trigger.UserHandle));
        engine::Ref<Collider> other(FindCollider(e.Other.UserHandle));
        if (!trigger || !other) continue;
        auto call = [&](Collider& self, Collider& with) {
            Deliver(self, scratch, [&](engine::Component& c) {
                switch (e.Phase) {
                    case ContactPhase::Enter: c.OnTriggerEnter(with); break;
                    case ContactPhase::Stay: c.OnTriggerStay(with); break;
                    case ContactPhase::Exit: c.OnTriggerExit(with); break;
                }
            });
        };
        call(*trigger, *other);
        // The first round of hooks may have destroyed either side, so both are checked again.
        if (trigger && other) call(*other, *trigger);
    }
    for (const CollisionEvent& e : _world.CollisionEvents()) {
        // The end of a collision is not passed on; components hear of Enter and Stay.
        if (e.Phase == ContactPhase::Exit) continue;
        engine::Ref<Collider> a(FindCollider(e.A.UserHandle));
        engine::Ref<Collider> b(FindCollider(e.B.UserHandle));
        if (!a || !b) continue;
        // The hooks get one point per pair, the deepest. Without contacts, point and normal are
        // zero.
        const ContactPoint* contact = Deepest(e.Contacts);
        const glm::vec3 point = contact ? contact->Point : glm::vec3(0.0f);
        const glm::vec3 normal = contact ? contact->Normal : glm::vec3(0.0f);  // from B toward A
        auto call = [&](Collider& self, Collider& with, glm::vec3 relative, glm::vec3 towardSelf) {
            engine::Collision collision;
            collision.collider = &with;
            collision.gameObject = &with.GetGameObject();
            collision.relativeVelocity = relative;
            collision.point = point;
            collision.normal = towardSelf;
            Deliver(self, scratch, [&](engine::Component& c) {
                if (e.Phase == ContactPhase::Enter) c.OnCollisionEnter(collision);
                else c.OnCollisionStay(collision);
            });
        };
        call(*a, *b, e.RelativeVelocity, normal);
        // Seen from the other side the signs turn: for a ball on a floor the ball gets the normal
        // (0, 1, 0) and the floor (0, -1, 0).
        if (a && b) call(*b, *a, -e.RelativeVelocity, -normal);
    }
}

bool PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHitInfo& hit,
                            std::uint32_t layerMask, TriggerQuery triggers, const Rigidbody* ignore) const {
    const float length = glm::length(direction);
    // Written this way so that a NaN length fails too, not only zero.
    if (!(length > 0.0f)) return false;
    const glm::vec3 dir = direction / length;
    float travelled = 0.0f;
    // Each pass skips one collider of the ignored body: a ray that starts inside a shape
    // hits it at once, so the next pass starts where the ray leaves that collider's box.
    for (int pass = 0; pass < 8 && travelled < maxDistance; ++pass) {
        RaycastHit h;
        if (!_world.Raycast(origin + dir * travelled, dir, maxDistance - travelled, h, layerMask, triggers))
            return false;
        Collider* collider = FindCollider(h.Collider.UserHandle);
        Rigidbody* rb = collider ? collider->AttachedRigidbody() : FindRigidbody(h.Collider.BodyUserHandle);
        // The null test matters: a static collider has no Rigidbody either and would match a null
        // ignore.
        if (ignore && rb == ignore) {
            float exit = 0.0f;
            const glm::vec3 at = origin + dir * (travelled + h.Distance);
            if (!collider || !collider->RayExit(at, dir, exit)) exit = 0.0f;
            // A hit at 2 on a box that the ray leaves 1.5 further on resumes at 3.501; the extra
            // 1e-3 steps off the surface. Without a known exit only that small step is added to
            // the hit distance.
            travelled += h.Distance + exit + 1e-3f;
            continue;
        }
        hit.collider = collider;
        hit.gameObject = collider ? &collider->GetGameObject() : nullptr;
        hit.rigidbody = rb;
        hit.point = h.Point;
        hit.normal = h.Normal;
        // h.Distance counts from where this pass started, the sum from the caller's origin.
        hit.distance = travelled + h.Distance;
        return true;
    }
    return false;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                    TriggerQuery triggers) const {
    std::vector<Collider*> out;
    for (const ColliderInfo& info : _world.OverlapSphere(center, radius, layerMask, triggers))
        if (Collider* c = FindCollider(info.UserHandle)) out.push_back(c);
    return out;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHitInfo& hit,
                      std::uint32_t layerMask, TriggerQuery triggers) {
    const PhysicsSystem* system = PhysicsSystem::Current();
    // Without a system this is a miss and hit stays as it was.
    return system && system->Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                              TriggerQuery triggers) {
    const PhysicsSystem* system = PhysicsSystem::Current();
    return system ? system->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

}  // namespace physics
