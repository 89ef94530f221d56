/*
 * Turns a waypoint route into steering, throttle and brake for a self-driving car. The base
 * class's FixedUpdate calls DriveControls, which settles the target waypoint, steers toward a
 * point ahead, then lowers one target speed in turn for corners, the route's end and obstacles;
 * the pedals follow from that speed's gap to the current one. The waypoint must come first, since
 * Ahead and the corner scan measure from the segment that ends at _target. The obstacle distance
 * is kept between looks, so the steps between them drive on the last one found.
 */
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
constexpr float kEyeHeight = 0.6f;    // where the car looks for obstacles, above its origin
constexpr float kLookStep = 10.0f;    // length of one look along the route
constexpr int kLookEvery = 3;         // physics steps between two looks

// Route distances and angles are taken on the ground plane, so that height differences do not
// change them.
glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void AICarController::SetTargetWaypoint(int index) {
    WaypointContainer* route = Route();
    // Without a route the index is kept as given; while it is negative, DriveControls picks the
    // starting waypoint itself.
    _target = route ? route->Wrap(index) : index;
}

WaypointContainer* AICarController::Route() {
    // Searching the scene walks every component: once a second at most.
    if (!waypoints && engine::Engine::TryGet() && --_searchCountdown <= 0) {
        waypoints = engine::FindObjectOfType<WaypointContainer>();
        _searchCountdown = 60;
    }
    return waypoints.Get();
}

// Projects the car onto the segment ending at _target, then walks from there. With the car 5 m
// into a 20 m segment and a distance of 18, 15 m lead to the waypoint and the last 3 go toward the
// next one. An open route ends the walk at its last point, and the guard ends it when points
// coincide.
glm::vec3 AICarController::Ahead(const WaypointContainer& route, glm::vec3 position, float distance) const {
    const int n = route.Count();
    const glm::vec3 a = Flat(route.Position(_target - 1));
    const glm::vec3 b = Flat(route.Position(_target));
    const glm::vec3 seg = b - a;
    const float t = std::clamp(glm::dot(Flat(position) - a, seg) / std::max(glm::dot(seg, seg), 1e-4f), 0.0f, 1.0f);
    glm::vec3 along = a + seg * t;
    float left = distance;
    int next = _target;
    for (int guard = 0; guard < n && left > 0.0f; ++guard) {
        const glm::vec3 to = Flat(route.Position(next)) - along;
        const float d = glm::length(to);
        if (d >= left) return along + to * (left / std::max(d, 1e-4f));
        along += to;
        left -= d;
        if (!route.closedLoop && next == n - 1) break;
        next = route.Wrap(next + 1);
    }
    return along;
}

// Returns metres from the front bumper, or infinity when nothing is hit.
float AICarController::LookForObstacles(const WaypointContainer& route, glm::vec3 position) {
    const physics::PhysicsSystem* system = physics::PhysicsSystem::Current();
    physics::Rigidbody* body = Body();
    if (!system || !body) return std::numeric_limits<float>::infinity();
    const glm::quat rotation = body->Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const float v = std::max(ForwardSpeed(), 0.0f);
    // The gap to keep, plus the planned braking distance, plus 8 m of reserve: at 10 m/s with the
    // defaults, 6 + 12.5 + 8 = 26.5 m, looked at in pieces of 10, 10 and 6.5.
    const float range = keepDistance + v * v / (2.0f * planDeceleration) + 8.0f;
    const float half = 0.5f * Spec().length;
    const glm::vec3 bumper = position + up * kEyeHeight + forward * half;
    auto cast = [&](glm::vec3 from, glm::vec3 to, float& hitAt) {
        const glm::vec3 dir = to - from;
        const float length = glm::length(dir);
        physics::RaycastHitInfo hit;
        // Beyond the end of an open route successive points coincide; such an empty piece counts
        // as free.
        if (length < 1e-3f ||
            !system->Raycast(from, dir, length, hit, obstacleMask, physics::TriggerQuery::Ignore, body))
            return false;
        if (hit.normal.y > 0.7f) return false;  // the road itself, on a rise
        hitAt = hit.distance;
        return true;
    };
    const auto atEye = [&](glm::vec3 flat) { return glm::vec3(flat.x, bumper.y, flat.z); };

    // Along the route, bend by bend, so that a building on the inside of a corner is not
    // taken for something in the way.
    float nearest = std::numeric_limits<float>::infinity();
    glm::vec3 from = bumper;
    float travelled = 0.0f;
    while (travelled < range) {
        const float step = std::min(kLookStep, range - travelled);
        const glm::vec3 to = atEye(Ahead(route, position, half + travelled + step));
        float hitAt = 0.0f;
        if (cast(from, to, hitAt)) {
            nearest = travelled + hitAt;
            break;
        }
        travelled += step;
        from = to;
    }
    // Close in front, the corners of the car see what the middle passes.
    const float near = std::min(range, kLookStep);
    // Both corner rays run parallel to this line, so they sweep the car's width instead of meeting
    // at one point.
    const glm::vec3 aim = atEye(Ahead(route, position, half + near)) - bumper;
    const float side = 0.5f * Spec().width - 0.1f;
    for (const float offset : {-side, side}) {
        const glm::vec3 corner = bumper + right * offset;
        float hitAt = 0.0f;
        if (cast(corner, corner + aim, hitAt)) nearest = std::min(nearest, hitAt);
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
        // Holding cuts the drive and adds brake torque in Drive, so the car also stays put on a
        // slope.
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
            // Points behind cost 1000 m extra: one 5 m behind counts as 1005 and loses to one 200
            // m ahead, yet still wins if all lie behind.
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
        // At t = 1 the car is level with the waypoint, so one passed wide of the reach radius
        // still counts. The last point of an open route stays the target.
        const float t = glm::dot(Flat(position) - a, segment) / length2;
        const bool last = !route->closedLoop && _target == n - 1;
        if (last || (t < 1.0f && glm::distance(Flat(position), b) > kReachRadius)) break;
        _target = route->Wrap(_target + 1);
    }

    // The look-ahead point, some way along the route from the car's place on its segment.
    const float lookAhead = std::clamp(4.0f + 0.5f * speed, 5.0f, 18.0f);
    const glm::vec3 along = Ahead(*route, position, lookAhead);
    const glm::vec3 b = Flat(route->Position(_target));
    const glm::vec3 local = glm::inverse(rotation) * (glm::vec3(along.x, position.y, along.z) - position);
    const float distance2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
    // Pure pursuit: the wheel angle whose arc runs through the look-ahead point. With a 2.5 m
    // wheelbase and a point 2 m right and 8 m ahead, atan(2.5 * 2 * 2 / 68) is about 8.4 degrees.
    const float wanted = glm::degrees(std::atan(Spec().wheelbase * 2.0f * local.x / distance2));
    // Drive multiplies the steering by SteerLimit again, so the angle is handed over as a share of
    // it.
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
                // Radius of the arc touching both legs within half the shorter one: a right angle
                // between 20 m legs gives 10 m. Capping the turn at 3 rad keeps the tangent finite
                // for a reversal.
                const float radius = 0.5f * std::min(lin, lout) / std::tan(0.5f * std::min(turn, 3.0f));
                const float corner = std::sqrt(lateral * radius);
                // The speed from which planned braking still reaches the corner speed in time: for
                // 7 m/s in a corner 30 m off, sqrt(49 + 240) = 17 m/s.
                target = std::min(target, std::sqrt(corner * corner + 2.0f * planDeceleration * travelled));
            }
        }
        travelled += lout;
        j = route->Wrap(j + 1);
    }
    if (!route->closedLoop && _target == n - 1) {
        const float toEnd = glm::distance(Flat(position), b);
        // Reaches zero one metre before the last waypoint.
        target = std::min(target, std::sqrt(2.0f * planDeceleration * std::max(toEnd - 1.0f, 0.0f)));
    }

    // Looking costs rays: a few times a second is enough, staggered between cars.
    if (--_lookCountdown <= 0) {
        _obstacle = LookForObstacles(*route, position);
        // The first wait differs from car to car, so that their looks fall on different steps.
        _lookCountdown = _looked ? kLookEvery : 1 + static_cast<int>(InstanceId() % kLookEvery);
        _looked = true;
    }
    const float free = _obstacle - keepDistance;
    // Falls to zero at keepDistance: an obstacle 20 m off leaves 14 m, so at most sqrt(2 * 4 * 14)
    // = 10.6 m/s.
    if (std::isfinite(_obstacle)) target = std::min(target, std::sqrt(2.0f * planDeceleration * std::max(free, 0.0f)));

    const float error = target - speed;
    if (target < 0.3f && speed < 0.5f) {
        c.hold = true;  // waiting: stand still without creeping
    } else if (error > 0.0f) {
        c.throttle = std::clamp(0.3f * error + 0.15f, 0.0f, 1.0f);
    } else if (error < -0.5f) {
        c.brake = std::clamp(-0.25f * error, 0.0f, 1.0f);
    }
    // With the gap nearly used up, the proportional brake would be too gentle.
    if (free < 0.5f && speed > 0.3f) c.brake = 1.0f;
    // The base DriveControls records the pedals itself; this override has to do so on both of its
    // return paths.
    SetPedals(c.throttle, c.brake);
    return c;
}

}  // namespace vehicle
