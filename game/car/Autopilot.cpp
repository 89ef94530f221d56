#include "game/car/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/car/CarController.h"
#include "game/car/CarView.h"
#include "game/car/FuelNosSystems.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/WaypointCircuit.h"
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
    if (keepFuelled) {
        if (FuelCarSystem* fuel = view->GetFuelCarSystem(); fuel && fuel->FuelValue() < 0.05f) {
            fuel->RepairFuel();
            Log::Info("Autopilot fills the tank up");
        }
    }
    const Transform& t = view->GetTransform();
    const float dt = Time::DeltaTime();
    const float speed = car->SpeedKmh();
    // Aim along the route itself, further ahead the faster the car goes (a near target makes
    // a car circle round it at a corner).
    WaypointCircuit* route = tracker->Circuit();
    glm::vec3 aim = tracker->target->GetTransform().Position();
    float bend = 0.0f;
    if (route && route->Length() > 0.0f) {
        const float along = tracker->finalProgressDistance;
        const float ahead = 9.0f + speed / 3.6f * 0.6f;
        // An open route ends at its goal: aim at the goal itself rather than round the end.
        const float end = route->isSprint ? route->Length() - 0.01f : std::numeric_limits<float>::max();
        aim = route->GetRoutePosition(std::min(along + ahead, end));
        const WaypointCircuit::RoutePoint a = route->GetRoutePoint(std::min(along + 6.0f, end));
        const WaypointCircuit::RoutePoint b = route->GetRoutePoint(std::min(along + 12.0f + speed / 3.6f * 1.6f, end));
        const glm::vec2 da(a.direction.x, a.direction.z), db(b.direction.x, b.direction.z);
        if (glm::length(da) > 0.1f && glm::length(db) > 0.1f) {
            bend = std::acos(std::clamp(glm::dot(glm::normalize(da), glm::normalize(db)), -1.0f, 1.0f));
        }
    }
    const glm::vec3 local = t.InverseTransformPoint(aim);
    const float angle = std::atan2(local.x, std::max(local.z, 0.1f));  // + right

    const float sharp = std::clamp(std::max(bend, std::fabs(angle)) / 1.5708f, 0.0f, 1.0f);
    const float wanted = cruiseSpeedKmh + (cornerSpeedKmh - cruiseSpeedKmh) * sharp;

    // Stuck against something (a wall, a car waiting in the way): back out turning, then pass
    // it on one side; the side changes from one escape to the next.
    const float side = (_escapes % 2 == 0) ? 1.0f : -1.0f;
    if (_reverseTime > 0.0f) {
        _reverseTime -= dt;
        if (_reverseTime <= 0.0f) _avoidTime = 1.4f;
        input.throttle = 0.0f;
        input.brake = 1.0f;
        input.steer = side;
        input.handbrake = false;
        return;
    }
    if (_avoidTime > 0.0f) {
        _avoidTime -= dt;
        input.throttle = 0.6f;
        input.brake = 0.0f;
        input.steer = std::clamp(-side * 0.6f + angle * 0.5f, -1.0f, 1.0f);
        input.handbrake = false;
        return;
    }
    if (speed < 3.0f && car->IsEngineRunning() && car->CanControl() && !car->HandbrakeHold()) {
        _stuckTime += dt;
        if (_stuckTime > 2.5f) {
            _stuckTime = 0.0f;
            _reverseTime = 1.6f;
            ++_escapes;
            Log::Info("Autopilot backs out of a jam");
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
