#pragma once
// Private to platform/physics: the wheel model in plain vector maths. The world gathers the
// chassis state and one ground ray per wheel, and applies the forces this returns.

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/WheelCollider.h"

namespace physics::detail {

struct ChassisState {
    glm::vec3 Position{0.0f};  // body origin
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalCenterOfMass{0.0f};
    glm::vec3 CenterOfMass{0.0f};  // world
    glm::vec3 LinearVelocity{0.0f};
    glm::vec3 AngularVelocity{0.0f};
    float Mass = 1.0f;
    float InverseMass = 1.0f;
    glm::mat3 InverseInertiaWorld{1.0f};
    glm::vec3 Gravity{0.0f};  // what gravity does to this body (zero when it ignores gravity)
    // Velocity change per second from gravity and the forces already added for this step.
    glm::vec3 Acceleration{0.0f};
    glm::vec3 AngularAcceleration{0.0f};
};

struct WheelRay {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, -1.0f, 0.0f};  // unit
    float Length = 0.0f;
};

struct WheelGround {
    bool Hit = false;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    float Distance = 0.0f;         // along the ray
    glm::vec3 Velocity{0.0f};      // of the ground at the point
    ColliderInfo Collider;
};

struct WheelOutput {
    bool Apply = false;
    glm::vec3 Force{0.0f};        // on the chassis, for one step
    glm::vec3 Point{0.0f};        // where it acts on the chassis (world)
    glm::vec3 GroundPoint{0.0f};  // where the reaction acts on the ground
};

class WheelSolver {
public:
    static WheelRay RayOf(const WheelCollider& wheel, const ChassisState& chassis);

    // Shares the chassis mass among its wheels so that they balance it about the centre of
    // mass; each wheel's spring then carries its share at the target position.
    static void ComputeSprungMasses(std::span<WheelCollider* const> wheels,
                                    const ChassisState& chassis);

    // One step of all wheels of one chassis; ground[i] belongs to wheels[i].
    static void Solve(std::span<WheelCollider* const> wheels, std::span<const WheelGround> ground,
                      const ChassisState& chassis, float dt, std::span<WheelOutput> out);

    // The chassis sleeps: the wheels stand still and keep their last contact.
    static void Rest(WheelCollider& wheel);

    // True when the inputs ask a sleeping chassis to move; remembers the inputs.
    static bool TakeWakeRequest(WheelCollider& wheel);

    static void UpdatePose(WheelCollider& wheel, glm::vec3 bodyPosition, glm::quat bodyRotation);
};

}  // namespace physics::detail
