#include "platform/vehicle/AICarController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/detail/VehicleLog.h"

namespace vehicle {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kReachRadius = 3.0f;  // a waypoint this close counts as passed

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void AICarController::SetTargetWaypoint(int index) {
    WaypointContainer* route = Route();
    _target = route ? route->Wrap(index) : index;
}

WaypointContainer* AICarController::Route() {
    if (!waypoints && engine::Engine::TryGet()) waypoints = engine::FindObjectOfType<WaypointContainer>();
    return waypoints.Get();
}

float AICarController::LookForObstacles(glm::vec3 toward) {
    const physics::PhysicsSystem* system = physics::PhysicsSystem::Current();
    physics::Rigidbody* body = Body();
    if (!system || !body) return std::numeric_limits<float>::infinity();
    const glm::quat rotation = body->Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const float v = std::max(ForwardSpeed(), 0.0f);
    const float range = keepDistance + v * v / (2.0f * planDeceleration) + 8.0f;
    const glm::vec3 bumper = body->Position() + up * 0.6f + forward * (0.5f * Spec().length);
    glm::vec3 dir = Flat(toward - bumper);
    dir = glm::length(dir) > 0.1f ? glm::normalize(dir) : Flat(forward);
    float nearest = std::numeric_limits<float>::infinity();
    const float side = 0.5f * Spec().width - 0.1f;
    for (const float offset : {0.0f, -side, side}) {
        physics::RaycastHitInfo hit;
        if (!system->Raycast(bumper + right * offset, dir, range, hit, obstacleMask, physics::TriggerQuery::Ignore,
                             body))
            continue;
        if (hit.normal.y > 0.7f) continue;  // the road itself, on a rise
        nearest = std::min(nearest, hit.distance);
    }
    return nearest;
}

CarControls AICarController::DriveControls(float) {
    CarControls c;
    WaypointContainer* route = Route();
    physics::Rigidbody* body = Body();
    if (!route || route->Count() < 2 || !body) {
        if (!_warned)
            detail::VehicleWarning("AI car '" + Name() + "' has no route of two waypoints or more; it stays put");
        _warned = true;
        c.hold = true;
        SetPedals(0.0f, 0.0f);
        return c;
    }
    const int n = route->Count();
    const glm::vec3 position = body->Position();
    const glm::quat rotation = body->Rotation();
    const glm::vec3 forward = Flat(rotation * glm::vec3(0.0f, 0.0f, 1.0f));
    const float speed = std::max(ForwardSpeed(), 0.0f);

    if (_target < 0) {
        // The nearest point ahead, or the nearest at all.
        float best = 1e30f;
        for (int i = 0; i < n; ++i) {
            const glm::vec3 to = Flat(route->Position(i) - position);
            const float d = glm::length(to) + (glm::dot(to, forward) < 0.0f ? 1000.0f : 0.0f);
            if (d < best) {
                best = d;
                _target = i;
            }
        }
    }
    // Passed waypoints: reached, or left behind along the segment toward them.
    for (int guard = 0; guard < n; ++guard) {
        const glm::vec3 a = Flat(route->Position(_target - 1));
        const glm::vec3 b = Flat(route->Position(_target));
        const glm::vec3 segment = b - a;
        const float length2 = std::max(glm::dot(segment, segment), 1e-4f);
        const float t = glm::dot(Flat(position) - a, segment) / length2;
        const bool last = !route->closedLoop && _target == n - 1;
        if (last || (t < 1.0f && glm::distance(Flat(position), b) > kReachRadius)) break;
        _target = route->Wrap(_target + 1);
    }

    // The look-ahead point, some way along the route from the car's place on its segment.
    const float lookAhead = std::clamp(4.0f + 0.5f * speed, 5.0f, 18.0f);
    glm::vec3 a = Flat(route->Position(_target - 1));
    glm::vec3 b = Flat(route->Position(_target));
    const glm::vec3 seg = b - a;
    const float t = std::clamp(glm::dot(Flat(position) - a, seg) / std::max(glm::dot(seg, seg), 1e-4f), 0.0f, 1.0f);
    glm::vec3 along = a + seg * t;
    float left = lookAhead;
    int next = _target;
    for (int guard = 0; guard < n && left > 0.0f; ++guard) {
        const glm::vec3 to = Flat(route->Position(next)) - along;
        const float d = glm::length(to);
        if (d >= left) {
            along += to * (left / std::max(d, 1e-4f));
            left = 0.0f;
            break;
        }
        along += to;
        left -= d;
        if (!route->closedLoop && next == n - 1) break;
        next = route->Wrap(next + 1);
    }
    const glm::vec3 local = glm::inverse(rotation) * (glm::vec3(along.x, position.y, along.z) - position);
    const float distance2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
    const float wanted = glm::degrees(std::atan(Spec().wheelbase * 2.0f * local.x / distance2));
    c.steer = std::clamp(wanted / std::max(SteerLimit(speed), 1.0f), -1.0f, 1.0f);

    // Speed: the cruise speed, slowed in time for the corners within braking reach.
    float target = targetSpeedKmh / 3.6f;
    const float lateral = std::max(cornerGrip * Spec().grip * kGravity, 0.5f);
    const float horizon = speed * speed / (2.0f * planDeceleration) + 30.0f;
    float travelled = glm::distance(Flat(position), b);
    for (int k = 0, j = _target; k < n && travelled < horizon; ++k) {
        if (!route->closedLoop && (j <= 0 || j >= n - 1)) break;
        const glm::vec3 in = Flat(route->Position(j) - route->Position(j - 1));
        const glm::vec3 out = Flat(route->Position(j + 1) - route->Position(j));
        const float lin = glm::length(in);
        const float lout = glm::length(out);
        if (lin > 1e-3f && lout > 1e-3f) {
            const float turn = std::acos(std::clamp(glm::dot(in, out) / (lin * lout), -1.0f, 1.0f));
            if (turn > 0.02f) {
                const float radius = 0.5f * std::min(lin, lout) / std::tan(0.5f * std::min(turn, 3.0f));
                const float corner = std::sqrt(lateral * radius);
                target = std::min(target, std::sqrt(corner * corner + 2.0f * planDeceleration * travelled));
            }
        }
        travelled += lout;
        j = route->Wrap(j + 1);
    }
    if (!route->closedLoop && _target == n - 1) {
        const float toEnd = glm::distance(Flat(position), b);
        target = std::min(target, std::sqrt(2.0f * planDeceleration * std::max(toEnd - 1.0f, 0.0f)));
    }

    _obstacle = LookForObstacles(glm::vec3(along.x, position.y, along.z));
    const float free = _obstacle - keepDistance;
    if (std::isfinite(_obstacle)) target = std::min(target, std::sqrt(2.0f * planDeceleration * std::max(free, 0.0f)));

    const float error = target - speed;
    if (target < 0.3f && speed < 0.5f) {
        c.hold = true;  // waiting: stand still without creeping
    } else if (error > 0.0f) {
        c.throttle = std::clamp(0.3f * error + 0.15f, 0.0f, 1.0f);
    } else if (error < -0.5f) {
        c.brake = std::clamp(-0.25f * error, 0.0f, 1.0f);
    }
    if (free < 0.5f && speed > 0.3f) c.brake = 1.0f;
    SetPedals(c.throttle, c.brake);
    return c;
}

}  // namespace vehicle
