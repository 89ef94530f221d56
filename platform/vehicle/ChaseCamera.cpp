/*
 * Computes the camera's pose and field of view from the car once per frame. The chase views ease a
 * stored heading and position toward a point behind the car, then pull a copy of that position out
 * of obstacles, so corrections never feed back into the easing. The bonnet view is fixed rigidly
 * to the car instead. A jolt is added last, on top of the finished pose. Changing target or view
 * sets a snap flag that skips the easing once.
 */
#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/CarPhysics.h"

namespace vehicle {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Share of the remaining gap to close in this step. The exponential makes the result independent
// of frame rate: sharpness 6 closes about 9.5% in 1/60 s, and two half steps equal one whole step.
float Follow(float sharpness, float dt) { return 1.0f - std::exp(-std::max(sharpness, 0.0f) * dt); }

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

// Null clears the target; LateUpdate then returns early and leaves the camera where it is.
void ChaseCamera::SetTarget(engine::Transform* target) {
    _target = target ? &target->GetGameObject() : nullptr;
    _snap = true;
}

engine::Transform* ChaseCamera::Target() const {
    engine::GameObject* go = _target.Get();
    return go ? &go->GetTransform() : nullptr;
}

void ChaseCamera::SetView(ChaseView view) {
    _view = view;
    _snap = true;
}

// The 3 must match the number of ChaseView values, which have to run from 0 without gaps: Bonnet
// gives (2 + 1) % 3 = 0, Chase.
void ChaseCamera::SwitchView() { SetView(static_cast<ChaseView>((static_cast<int>(_view) + 1) % 3)); }

void ChaseCamera::Shake(float strength) { _shake = std::max(_shake, std::clamp(strength, 0.0f, 1.0f)); }

// Must run after the frame's pose is set. The offset goes to the transform and not to _position,
// so jolts do not add up from frame to frame.
void ChaseCamera::ApplyShake(float dt) {
    if (_shake <= 0.0f) return;
    _shakeClock += dt;
    // Squared, so the jolt fades out softly rather than stopping dead.
    const float amount = _shake * _shake;
    // The level falls linearly: with shakeTime 0.3 a full jolt lasts 0.3 s and a half one 0.15 s.
    // A shakeTime of zero or less shows the jolt for a single frame.
    _shake = shakeTime > 0.0f ? std::max(0.0f, _shake - dt / shakeTime) : 0.0f;
    engine::Transform& self = GetTransform();
    // Unrelated frequencies: the camera rattles rather than swings.
    const float t = _shakeClock;
    const glm::vec3 offset = self.Right() * (shakeDistance * amount * std::sin(kTwoPi * 17.0f * t)) +
                             self.Up() * (shakeDistance * amount * std::sin(kTwoPi * 23.0f * t + 1.3f));
    const float roll = glm::radians(shakeRoll * amount * std::sin(kTwoPi * 13.0f * t + 0.7f));
    self.SetPositionAndRotation(self.Position() + offset,
                                self.Rotation() * glm::angleAxis(roll, glm::vec3(0.0f, 0.0f, 1.0f)));
}

void ChaseCamera::LateUpdate() {
    engine::Transform* target = Target();
    if (!target) return;
    const float dt = engine::Time::DeltaTime();
    const CarPhysics* car = target->GetGameObject().GetComponent<CarPhysics>();
    const physics::Rigidbody* body = target->GetGameObject().GetComponent<physics::Rigidbody>();
    engine::Transform& self = GetTransform();

    const float nitroWanted = car && car->IsNitroActive() ? nitroFieldOfView : 0.0f;
    // Eased even in the bonnet view, and back toward zero when the target has no CarPhysics.
    _nitroFov += (nitroWanted - _nitroFov) * Follow(nitroFovSharpness, dt);
    if (auto* camera = GetGameObject().GetComponent<render::CameraComponent>()) {
        // The floor of 1 km/h avoids dividing by zero. At 95 of 190 km/h the pace is 0.5, adding 5
        // of the default 10 degrees.
        const float top = car ? std::max(car->MaxSpeed(), 1.0f) : 1.0f;
        const float pace = car ? std::clamp(car->Speed() / top, 0.0f, 1.0f) : 0.0f;
        camera->camera.fieldOfView = fieldOfView + speedFieldOfView * pace + _nitroFov;
    }

    if (_view == ChaseView::Bonnet) {
        const float h = car ? 0.8f * car->Spec().height : 1.2f;
        const float z = car ? 0.1f * car->Spec().length : 0.4f;
        self.SetPositionAndRotation(target->TransformPoint({0.0f, h, z}), target->Rotation());
        _snap = true;  // leaving the bonnet starts behind the car again
        ApplyShake(dt);
        return;
    }

    glm::vec3 heading = target->Forward();
    heading.y = 0.0f;
    // With the nose pointing almost straight up or down, the flattened direction is too short to
    // normalize reliably, so the last heading stays.
    if (glm::length(heading) > 0.1f) {
        heading = glm::normalize(heading);
        _heading = _snap ? heading : glm::normalize(glm::mix(_heading, heading, Follow(headingSharpness, dt)));
    }
    const float back = _view == ChaseView::Far ? farDistance : distance;
    const float up = _view == ChaseView::Far ? farHeight : height;
    const glm::vec3 pivot = target->Position() + kUp * lookHeight;
    // The pivot already includes lookHeight, so it is subtracted here: 1.1 + (2.3 - 1.1) puts the
    // camera 2.3 above the car's origin.
    const glm::vec3 wanted = pivot - _heading * back + kUp * (up - lookHeight);
    _position = _snap ? wanted : glm::mix(_position, wanted, Follow(followSharpness, dt));
    _snap = false;

    // Out of walls: nothing may stand between the car and the camera.
    glm::vec3 placed = _position;
    const physics::PhysicsSystem* physics = physics::PhysicsSystem::Current();
    if (physics) {
        const glm::vec3 ray = placed - pivot;
        const float length = glm::length(ray);
        physics::RaycastHitInfo hit;
        // The ray runs past the camera by the clearance, so a wall just behind it counts too. A
        // hit at 4 m places the camera 3.7 m from the pivot, and never nearer than 0.5 m. The
        // ground test comes second because it starts from this corrected position, and it can only
        // raise the camera.
        if (length > 0.01f &&
            physics->Raycast(pivot, ray, length + clearance, hit, collisionMask, physics::TriggerQuery::Ignore, body))
            placed = pivot + ray / length * std::max(hit.distance - clearance, 0.5f);
        // And above the ground.
        if (physics->Raycast(placed + kUp * 2.0f, -kUp, 2.0f + clearance, hit, collisionMask,
                             physics::TriggerQuery::Ignore, body))
            placed.y = std::max(placed.y, hit.point.y + clearance);
    }
    self.SetPosition(placed);
    // Aims 2 m ahead of the pivot along the smoothed heading, after the position is set because
    // the direction depends on it.
    self.LookAt(pivot + _heading * 2.0f);
    ApplyShake(dt);
}

}  // namespace vehicle
