#pragma once
// The physics world in the frame: an engine system that owns the PhysicsWorld and connects
// it with the components (Rigidbody, the colliders, WheelColliderComponent).
//
// Every fixed step, in this order:
//   1. SyncTransforms: poses of static colliders and kinematic bodies, and of dynamic bodies
//      whose transform game code has moved since the last step (a teleport, velocity kept),
//      go into the world; so do changed tags and layers of the objects.
//   2. The world steps.
//   3. Dynamic bodies write their poses into their objects' transforms.
//   4. Trigger and collision events go to every active and enabled component of both
//      objects involved, and also of the object carrying the Rigidbody when a collider sits
//      on a child. OnTriggerEnter/Stay/Exit receive the other collider component;
//      OnCollisionEnter/Stay receive the other collider and its object, the velocity of this
//      side minus the other's before the impact, and the deepest contact point with its
//      normal pointing toward this side.
//
// Queries see the world as the last step left it (plus bodies created since). Call
// SyncTransforms() first when transforms were moved in this frame and the query must see it.
//
// One instance is current at a time; components take their bodies from it when they are
// enabled. Destroying the system leaves the remaining components without bodies.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
class GameObject;
}

namespace physics {

class Collider;
class Rigidbody;
class WheelColliderComponent;

struct RaycastHitInfo {
    Collider* collider = nullptr;
    engine::GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;            // the body the collider belongs to, if it moves
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // faces the ray's origin
    float distance = 0.0f;
};

class PhysicsSystem final : public engine::IEngineSystem {
public:
    explicit PhysicsSystem(engine::Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Current();

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    void FixedStep(float step) override;
    void SyncTransforms();

    // The nearest hit; colliders of `ignore` are passed through (a car looking past itself).
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHitInfo& hit,
                 std::uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore,
                 const Rigidbody* ignore = nullptr) const;
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                         TriggerQuery triggers = TriggerQuery::Ignore) const;

    // The component behind a user handle of the world (its instance id), or none.
    Collider* FindCollider(std::uint64_t handle) const;
    Rigidbody* FindRigidbody(std::uint64_t handle) const;

    // Registration, used by the components while they hold something in the world.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(WheelColliderComponent* wheel);
    void Remove(WheelColliderComponent* wheel);

private:
    void PullTransforms();
    void DispatchEvents();
    void Renumber();

    engine::Engine& _engine;
    PhysicsWorld _world;
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _colliders;
    // Objects with colliders note themselves here when their matrix, tag or layer changes, so
    // the per-step sync never walks the city's thousands of colliders that stay put.
    std::vector<engine::GameObject*> _changed;
    std::vector<engine::GameObject*> _changedTaken;
    std::vector<WheelColliderComponent*> _wheels;
    std::unordered_map<std::uint64_t, Collider*> _colliderByHandle;
    // The sync of a changed object finds its registered colliders among its components (those
    // the handle map names) and takes them in the order they were registered: a map from objects
    // to their colliders would cost a city of thousands some 60 bytes each.
    std::uint32_t _lastSerial = 0;
    std::vector<Collider*> _objectColliders;
    std::unordered_map<std::uint64_t, Rigidbody*> _bodyByHandle;
};

// The queries of the current system, for game code; without a system nothing is hit.
class Physics {
public:
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHitInfo& hit,
                        std::uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                                TriggerQuery triggers = TriggerQuery::Ignore);
};

}  // namespace physics
