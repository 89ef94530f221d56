#pragma once
// A camera that follows a car: behind it (Chase), further back and higher (Far), or from the
// bonnet (Bonnet). It swings round smoothly after the car's heading, stays out of walls and
// above the ground, and widens its view a little with speed, and a little more while the
// car's nitro burns, when its object carries a CameraComponent. Shake() jolts it briefly.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Transform;
}

namespace vehicle {

enum class ChaseView { Chase = 0, Far = 1, Bonnet = 2 };

class ChaseCamera : public engine::Component {
public:
    float distance = 6.0f;
    float height = 2.3f;
    float farDistance = 10.0f;
    float farHeight = 4.0f;
    float lookHeight = 1.1f;         // the point on the car the camera looks at, above its origin
    float followSharpness = 6.0f;    // 1/s: how fast the camera catches up
    float headingSharpness = 4.0f;   // 1/s: how fast it swings round behind the car
    float clearance = 0.3f;          // kept from walls and the ground
    float fieldOfView = 60.0f;
    float speedFieldOfView = 10.0f;  // extra degrees at the car's top speed
    float nitroFieldOfView = 9.0f;   // extra degrees while the car's nitro burns
    float nitroFovSharpness = 5.0f;  // 1/s: how fast the view widens for nitro and narrows back
    float shakeDistance = 0.12f;     // metres the camera is thrown about by a full-strength jolt
    float shakeRoll = 1.5f;          // degrees it tilts at full strength
    float shakeTime = 0.3f;          // seconds a jolt takes to die away
    std::uint32_t collisionMask = physics::kAllLayers;

    void SetTarget(engine::Transform* target);  // jumps behind the new target at the next frame
    engine::Transform* Target() const;
    ChaseView View() const { return _view; }
    void SetView(ChaseView view);
    void SwitchView();  // Chase, Far, Bonnet, Chase, ...

    // A jolt of this strength (0..1); a weaker one does not cut a stronger one short.
    void Shake(float strength);
    float ShakeLevel() const { return _shake; }         // 1 at a full jolt, 0 once it has died away
    float NitroWidening() const { return _nitroFov; }  // degrees the nitro adds to the view now

    void LateUpdate() override;

private:
    void ApplyShake(float dt);

    engine::Ref<engine::GameObject> _target;
    ChaseView _view = ChaseView::Chase;
    bool _snap = true;
    glm::vec3 _position{0.0f};
    glm::vec3 _heading{0.0f, 0.0f, 1.0f};
    float _nitroFov = 0.0f;
    float _shake = 0.0f;
    float _shakeClock = 0.0f;
};

}  // namespace vehicle
