#pragma once
// Plain records shared by the physics world, its queries and its events.
// Units are metres, kilograms and seconds. World up is +Y; a body's local +Y is its up and
// local +Z its forward (wheels roll along it; positive steering turns toward local +X).

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace physics {

// A generation-checked handle: once its object is destroyed the handle stays invalid
// even when the slot is reused, so a late call through it is ignored instead of hitting
// some other object.
template <typename Tag>
struct Handle {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t Index = kNone;
    std::uint32_t Generation = 0;

    bool IsNone() const { return Index == kNone; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using WheelId = Handle<struct WheelTag>;

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

enum class BodyType : std::uint8_t { Static, Dynamic };

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, TriangleMesh };

enum class Axis : std::uint8_t { X, Y, Z };

// How a force argument is read: Force and Torque are per second and scale with the mass
// or inertia; Impulse is applied at once; Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Whether a query reports trigger colliders.
enum class TriggerQuery { Ignore, Collide };

class StaticMesh;

struct ColliderDesc {
    ShapeType Shape = ShapeType::Box;
    glm::vec3 HalfExtents{0.5f};  // box
    float Radius = 0.5f;          // sphere and capsule
    float Height = 2.0f;          // capsule: total length including both caps
    Axis Direction = Axis::Y;     // capsule axis in the collider's frame
    // Triangle mesh (static bodies only): a prepared mesh, shared; or triangles as index
    // triples into Vertices, made into one when the collider is created.
    std::shared_ptr<const StaticMesh> Mesh;
    std::vector<glm::vec3> Vertices;
    std::vector<std::uint32_t> Indices;

    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool IsTrigger = false;
    std::string Tag;
    std::uint64_t UserHandle = 0;  // opaque to physics; handed back in hits and events

    static ColliderDesc Box(glm::vec3 halfExtents);
    static ColliderDesc Sphere(float radius);
    static ColliderDesc Capsule(float radius, float height, Axis direction = Axis::Y);
    static ColliderDesc TriangleMesh(std::span<const glm::vec3> vertices,
                                     std::span<const std::uint32_t> indices);
    static ColliderDesc TriangleMesh(std::shared_ptr<const StaticMesh> mesh);
};

struct BodyDesc {
    BodyType Type = BodyType::Static;
    glm::vec3 Position{0.0f};  // the body's origin; colliders are placed relative to it
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int Layer = 0;
    std::uint64_t UserHandle = 0;
    float Friction = 0.6f;  // the friction of a touching pair is the product of both
    float Restitution = 0.0f;
    std::vector<ColliderDesc> Colliders;

    // Dynamic bodies only.
    float Mass = 1.0f;
    bool IsKinematic = false;
    bool UseGravity = true;
    std::optional<glm::vec3> CenterOfMass;  // local; empty = volume centroid of the colliders
    float LinearDamping = 0.0f;             // per second: v *= 1 / (1 + damping * dt)
    float AngularDamping = 0.05f;
    bool ContinuousCollision = true;  // sweeps fast bodies so they cannot pass through thin ground
    bool CanSleep = true;
    glm::vec3 LinearVelocity{0.0f};
    glm::vec3 AngularVelocity{0.0f};
};

// Who a collider is, as handed out by queries and events. The ids may already be stale
// when the event is read (a hook destroyed the body); the user handles are copies.
struct ColliderInfo {
    ColliderId Collider;
    BodyId Body;
    std::uint64_t UserHandle = 0;      // the collider's
    std::uint64_t BodyUserHandle = 0;  // the body's
    std::string Tag;
    bool IsTrigger = false;
};

struct RaycastHit {
    ColliderInfo Collider;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};  // faces the ray's origin
    float Distance = 0.0f;
};

struct ContactPoint {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};  // from B toward A
    float Separation = 0.0f;  // negative while penetrating
    float Impulse = 0.0f;     // normal impulse of the last step
    ColliderId ColliderA;
    ColliderId ColliderB;
};

enum class ContactPhase { Enter, Stay, Exit };

// One event per touching pair of bodies per step. A and B are ordered by body id; the
// engine hands the event to both sides.
struct CollisionEvent {
    ContactPhase Phase = ContactPhase::Enter;
    ColliderInfo A;  // the first collider of A in contact
    ColliderInfo B;
    glm::vec3 RelativeVelocity{0.0f};  // velocity of A minus velocity of B before the impact
    glm::vec3 Impulse{0.0f};           // total normal impulse on A in the last step
    std::vector<ContactPoint> Contacts;  // empty on Exit
};

// One event per trigger collider and other body per step; a body with several colliders
// enters a trigger once.
struct TriggerEvent {
    ContactPhase Phase = ContactPhase::Enter;
    ColliderInfo Trigger;
    ColliderInfo Other;
};

}  // namespace physics
