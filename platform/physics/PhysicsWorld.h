#pragma once
// The rigid-body world: bodies with colliders, layers, queries, trigger and collision
// events, and wheel colliders. Everything runs on the caller's thread.
//
// Lifetime: a component creates its body when it is enabled and destroys it when it is
// disabled. Creating and destroying is allowed at any time except inside Step. A stale id
// (its body destroyed) is ignored by every call, with a warning for calls that would change
// something.
//
// Stepping: Step(dt) first applies damping and steps the wheels of each body (their forces
// go to the chassis at the contact points), then advances the simulation by exactly dt in a
// single step, then collects the events. Events of the last step stay readable until the
// next Step; nothing is called back while the simulation runs.
//
// Events: Enter, then Stay every step, then Exit. A pair whose body or trigger collider is
// destroyed is dropped without an Exit. Two touching bodies that both sleep (or one sleeps on
// a static body) send no Stay until they wake; triggers keep sending Stay to sleepers.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/WheelCollider.h"

namespace physics {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);  // default (0, -9.81, 0)

    void Step(float dt);
    std::uint64_t StepCount() const;
    // Objects the simulation walks each step (static boxes share theirs) and pairs it tracks.
    int SimulationObjectCount() const;
    // Wall-clock seconds spent in Step so far, for measuring the simulation's share of a frame.
    double StepSeconds() const;
    int OverlappingPairCount() const;

    // Layers 0..31; by default every layer collides with every layer. The matrix is
    // symmetric and also decides which layers a wheel can stand on.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    std::uint32_t LayerCollisionMask(int layer) const;  // the layers `layer` collides with

    // Bodies.
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    BodyType GetBodyType(BodyId body) const;
    std::uint64_t GetBodyUserHandle(BodyId body) const;
    void SetBodyUserHandle(BodyId body, std::uint64_t handle);
    int GetLayer(BodyId body) const;
    void SetLayer(BodyId body, int layer);

    // Colliders. Triangle meshes are accepted on static bodies only.
    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    void RemoveCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    BodyId GetColliderBody(ColliderId collider) const;
    std::vector<ColliderId> GetColliders(BodyId body) const;
    ColliderInfo GetColliderInfo(ColliderId collider) const;
    void SetColliderTag(ColliderId collider, const std::string& tag);
    void SetColliderUserHandle(ColliderId collider, std::uint64_t handle);

    // Pose of the body's origin (not of its centre of mass).
    glm::vec3 GetPosition(BodyId body) const;
    glm::quat GetRotation(BodyId body) const;
    // Teleports: no velocity is derived from the jump.
    void SetPose(BodyId body, glm::vec3 position, glm::quat rotation);
    // Kinematic bodies: reach this pose at the end of the next step, pushing what is in the way.
    void MoveKinematic(BodyId body, glm::vec3 position, glm::quat rotation);

    // Dynamic bodies.
    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    glm::vec3 GetCenterOfMass(BodyId body) const;  // local
    void SetCenterOfMass(BodyId body, glm::vec3 localCenter);
    void ResetCenterOfMass(BodyId body);  // back to the volume centroid of the colliders
    glm::vec3 GetWorldCenterOfMass(BodyId body) const;
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    void SetDamping(BodyId body, float linear, float angular);
    glm::vec3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 GetPointVelocity(BodyId body, glm::vec3 worldPoint) const;
    // Forces accumulate until the next Step and are then cleared.
    void AddForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(BodyId body, glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(BodyId body, glm::vec3 localTorque, ForceMode mode = ForceMode::Force);
    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);

    // Queries. They see the world as the last step left it, plus later creations and moves.
    // Ray: direction need not be normalised; the nearest hit within maxDistance wins.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = kAllLayers,
                 TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Every collider overlapping the sphere, once each.
    std::vector<ColliderInfo> OverlapSphere(glm::vec3 center, float radius,
                                            std::uint32_t layerMask = kAllLayers,
                                            TriggerQuery triggers = TriggerQuery::Ignore) const;

    // Events of the last step.
    const std::vector<TriggerEvent>& TriggerEvents() const;
    const std::vector<CollisionEvent>& CollisionEvents() const;

    // Wheels. The pointer stays valid until the wheel or its body is destroyed.
    WheelId CreateWheel(BodyId body, glm::vec3 localCenter);
    void DestroyWheel(WheelId wheel);
    bool IsValid(WheelId wheel) const;
    WheelCollider* GetWheel(WheelId wheel);
    const WheelCollider* GetWheel(WheelId wheel) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace physics
