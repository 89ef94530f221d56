#include "game/car/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/car/CarController.h"
#include "game/missions/ProgressTracker.h"
#include "platform/vehicle/SteeringInput.h"

namespace game {

void Autopilot::OnDisable() { vehicle::SteeringInput::Get().ReleaseAll(); }

void Autopilot::Update() {
    vehicle::SteeringInput& input = vehicle::SteeringInput::Get();
    CarController* cc = carController.Get();
    CarView* view = cc ? cc->CurrentCarView() : nullptr;
    auto* tracker = view ? dynamic_cast<ProgressTracker*>(view->GetProgressTracker()) : nullptr;
    ICarPhysics* car = view ? view->CarPhysics() : nullptr;
    if (!car || !tracker || !tracker->target) {
        input.ReleaseAll();
        return;
    }
    const Transform& t = view->GetTransform();
    const float dt = Time::DeltaTime();
    const float speed = car->SpeedKmh();
    const glm::vec3 aim = tracker->target->GetTransform().Position();
    const glm::vec3 local = t.InverseTransformPoint(aim);
    const float angle = std::atan2(local.x, std::max(local.z, 0.1f));  // + right

    // How sharp the road turns ahead: the angle between the near and the far targets.
    float bend = 0.0f;
    if (tracker->farTarget) {
        const glm::vec3 far = tracker->farTarget->GetTransform().Position();
        const glm::vec3 a = aim - t.Position();
        const glm::vec3 b = far - aim;
        if (glm::length(a) > 0.5f && glm::length(b) > 0.5f) {
            bend = std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(a.x, a.z)), glm::normalize(glm::vec2(b.x, b.z))), -1.0f, 1.0f));
        }
    }
    const float sharp = std::clamp(std::max(bend, std::fabs(angle)) / 1.5708f, 0.0f, 1.0f);
    const float wanted = cruiseSpeedKmh + (cornerSpeedKmh - cruiseSpeedKmh) * sharp;

    // Stuck against something: back out for a moment, steering the other way.
    if (_reverseTime > 0.0f) {
        _reverseTime -= dt;
        input.throttle = 0.0f;
        input.brake = 1.0f;
        input.steer = std::clamp(-angle * 2.0f, -1.0f, 1.0f);
        input.handbrake = false;
        return;
    }
    if (speed < 3.0f && car->IsEngineRunning() && car->CanControl() && !car->HandbrakeHold()) {
        _stuckTime += dt;
        if (_stuckTime > 2.5f) {
            _stuckTime = 0.0f;
            _reverseTime = 1.6f;
            ++_escapes;
        }
    } else {
        _stuckTime = 0.0f;
    }

    input.steer = std::clamp(angle * 1.8f, -1.0f, 1.0f);
    const float error = wanted - speed;
    input.throttle = error > 0.0f ? std::clamp(error / 15.0f, 0.15f, 1.0f) : 0.0f;
    input.brake = error < -6.0f ? std::clamp(-error / 25.0f, 0.0f, 1.0f) : 0.0f;
    input.handbrake = false;
    input.nitro = useNitro && sharp < 0.1f && speed > 40.0f;
}

}  // namespace game
