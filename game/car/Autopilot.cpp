#include "game/car/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/car/CarController.h"
#include "game/car/CarView.h"
#include "game/car/FuelNosSystems.h"
#include "game/core/GameManager.h"
#include "game/core/Layers.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/WaypointCircuit.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/SteeringInput.h"

namespace game {
namespace {

constexpr float kSampleStep = 1.0f;  // metres between the lane line's points
constexpr float kPi = 3.14159265f;

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

glm::vec3 Unit(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : fallback;
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}

glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void LanePath::Clear() {
    _points.clear();
    _distances.clear();
}

void LanePath::Build(const std::vector<glm::vec3>& input) {
    Clear();
    std::vector<glm::vec3> p;
    p.reserve(input.size());
    for (const glm::vec3& q : input) {
        if (p.empty() || glm::length(Flat(q - p.back())) > 0.3f) p.push_back(q);
    }
    if (p.size() < 2) return;
    const std::size_t n = p.size();
    std::vector<float> len(n - 1);
    std::vector<glm::vec3> dir(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        len[i] = glm::length(Flat(p[i + 1] - p[i]));
        dir[i] = Unit(Flat(p[i + 1] - p[i]), {0.0f, 0.0f, 1.0f});
    }
    // The lane's direction at each point: the longer of its two legs leads, so a straight
    // lane arriving at a junction keeps its direction up to the junction's edge.
    std::vector<glm::vec3> tangent(n);
    tangent[0] = dir[0];
    tangent[n - 1] = dir[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float wIn = len[i - 1] * len[i - 1] * len[i - 1];
        const float wOut = len[i] * len[i] * len[i];
        tangent[i] = Unit(dir[i - 1] * wIn + dir[i] * wOut, dir[i]);
    }
    _points.push_back(p[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float chord = glm::length(p[i + 1] - p[i]);
        // Handles that make a circular arc of the turn between the two directions.
        const float turn = AngleBetween(tangent[i], tangent[i + 1]);
        const float half = std::sin(turn * 0.5f);
        const float handle = half > 1e-3f ? chord * (2.0f / 3.0f) * std::tan(turn * 0.25f) / half : chord / 3.0f;
        const glm::vec3 a = p[i];
        const glm::vec3 d = p[i + 1];
        // Directions are on the ground; the curve climbs with the straight line between ends.
        const float dy = d.y - a.y;
        const glm::vec3 b = a + tangent[i] * handle + glm::vec3(0.0f, dy / 3.0f, 0.0f);
        const glm::vec3 c = d - tangent[i + 1] * handle - glm::vec3(0.0f, dy / 3.0f, 0.0f);
        const int steps = std::max(1, static_cast<int>(std::ceil(len[i] / kSampleStep)));
        for (int k = 1; k <= steps; ++k) _points.push_back(Bezier(a, b, c, d, static_cast<float>(k) / static_cast<float>(steps)));
    }
    _distances.resize(_points.size());
    _distances[0] = 0.0f;
    for (std::size_t i = 1; i < _points.size(); ++i) {
        _distances[i] = _distances[i - 1] + glm::length(Flat(_points[i] - _points[i - 1]));
    }
}

std::size_t LanePath::IndexAt(float distance) const {
    // The segment [i, i + 1] holding the distance.
    const auto it = std::upper_bound(_distances.begin(), _distances.end(), distance);
    const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - _distances.begin() - 1, 0));
    return std::min(i, _points.size() - 2);
}

glm::vec3 LanePath::PositionAt(float distance) const {
    if (_points.empty()) return glm::vec3(0.0f);
    if (_points.size() == 1) return _points[0];
    const float s = std::clamp(distance, 0.0f, Length());
    const std::size_t i = IndexAt(s);
    const float span = _distances[i + 1] - _distances[i];
    const float t = span > 0.0f ? (s - _distances[i]) / span : 0.0f;
    return _points[i] + (_points[i + 1] - _points[i]) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 LanePath::DirectionAt(float distance) const {
    if (Empty()) return {0.0f, 0.0f, 1.0f};
    const std::size_t i = IndexAt(std::clamp(distance, 0.0f, Length()));
    return Unit(Flat(_points[i + 1] - _points[i]), {0.0f, 0.0f, 1.0f});
}

float LanePath::CurvatureAt(float distance) const {
    if (Empty()) return 0.0f;
    constexpr float kSpan = 3.0f;
    const float s = std::clamp(distance, kSpan, std::max(kSpan, Length() - kSpan));
    const glm::vec3 a = Flat(PositionAt(s - kSpan));
    const glm::vec3 b = Flat(PositionAt(s));
    const glm::vec3 c = Flat(PositionAt(s + kSpan));
    const float ab = glm::length(b - a);
    const float bc = glm::length(c - b);
    if (ab < 0.5f || bc < 0.5f) return 0.0f;
    return AngleBetween((b - a) / ab, (c - b) / bc) / (0.5f * (ab + bc));
}

float LanePath::Project(const glm::vec3& position, float from, float to) const {
    if (Empty()) return 0.0f;
    const glm::vec3 q = Flat(position);
    const std::size_t first = IndexAt(std::max(from, 0.0f));
    const std::size_t last = IndexAt(std::min(to, Length()));
    float best = std::numeric_limits<float>::max();
    float along = _distances[first];
    for (std::size_t i = first; i <= last; ++i) {
        const glm::vec3 a = Flat(_points[i]);
        const glm::vec3 ab = Flat(_points[i + 1]) - a;
        const float l2 = glm::dot(ab, ab);
        const float t = l2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(q - (a + ab * t));
        if (d < best) {
            best = d;
            along = _distances[i] + (_distances[i + 1] - _distances[i]) * t;
        }
    }
    return along;
}

float LanePath::DistanceTo(const glm::vec3& position, float distance) const {
    const float s = Project(position, distance - 4.0f, distance + 4.0f);
    return glm::length(Flat(position - PositionAt(s)));
}

// ---------------------------------------------------------------------------------------------

void Autopilot::UseImperfectDriver() {
    topSpeedShare = 0.85f;
    reactionSeconds = 1.0f;
}

void Autopilot::OnDisable() { vehicle::SteeringInput::Get().ReleaseAll(); }

bool Autopilot::TakeRoute(const std::vector<glm::vec3>& points) {
    if (points == _routePoints) return false;
    _routePoints = points;
    _lane.Build(points);
    _along = 0.0f;
    return true;
}

float Autopilot::PlannedSpeed(float speed) const {
    // The fastest speed from which every bend ahead can still be taken braking gently: at
    // each point the bend's own speed plus what braking over the way there takes off.
    float cruise = cruiseSpeedKmh;
    if (topSpeedShare > 0.0f) {
        const CarController* cc = carController.Get();
        const CarView* view = cc ? cc->CurrentCarView() : nullptr;
        const ICarPhysics* car = view ? view->CarPhysics() : nullptr;
        if (car && car->MaxSpeedKmh() > 0.0f) cruise = topSpeedShare * car->MaxSpeedKmh();
    }
    float wanted = cruise / 3.6f;
    if (_lane.Empty()) return wanted;
    const float minCorner = minCornerSpeedKmh / 3.6f;
    const float horizon = speed * speed / (2.0f * brakingDecel) + 25.0f;
    // A moment of looking before the brakes bite.
    const float delay = speed * 0.3f;
    // What comes after the route's end (the checkpoint) is not known yet: arrive there at a
    // speed the next route's first turn can still be taken from.
    const float toEnd = _lane.Length() - _along;
    const float endSpeed = routeEndSpeedKmh / 3.6f;
    if (toEnd <= horizon) wanted = std::min(wanted, std::sqrt(endSpeed * endSpeed + 2.0f * brakingDecel * std::max(toEnd - delay, 0.0f)));
    for (float ahead = 0.0f; ahead <= horizon; ahead += 2.0f) {
        const float s = _along + ahead;
        if (s > _lane.Length()) break;
        const float k = _lane.CurvatureAt(s);
        if (k < 1e-3f) continue;
        const float corner = std::max(std::sqrt(lateralAccel / k), minCorner);
        const float room = std::max(ahead - delay, 0.0f);
        wanted = std::min(wanted, std::sqrt(corner * corner + 2.0f * brakingDecel * room));
    }
    return wanted;
}

float Autopilot::SteerFor(const glm::vec3& aim, float speed, float dt) {
    const CarController* cc = carController.Get();
    const Transform& t = cc->CurrentCarView()->GetTransform();
    const float wheelbase = _wheelbase;
    // Steering lock at speed as a car with ordinary tyres allows it; the learnt scale covers
    // the difference to this car's steering.
    const float v = std::max(speed, 0.5f);
    const float lock = std::clamp(std::atan(wheelbase * 11.0f / (v * v)), glm::radians(1.5f), glm::radians(_maxSteerDeg));

    // Learn how far the car really turns for the steering it was given.
    const glm::vec3 f = t.Forward();
    const float heading = std::atan2(f.x, f.z);
    if (_hasHeading && dt > 0.0f && speed > 3.0f && std::fabs(_lastSteer) > 0.12f) {
        float yaw = heading - _lastHeading;
        if (yaw > kPi) yaw -= 2.0f * kPi;
        if (yaw < -kPi) yaw += 2.0f * kPi;
        const float wheel = std::atan(wheelbase * (yaw / dt) / speed);
        const float ratio = wheel / (_lastSteer * lock);
        if (ratio > 0.3f && ratio < 3.0f) _steerScale += (ratio - _steerScale) * std::min(dt / 1.5f, 1.0f);
    }
    _lastHeading = heading;
    _hasHeading = true;

    // Pure pursuit from the rear axle: the arc through the aim point.
    const glm::vec3 rear = t.Position() - Flat(f) * (0.5f * wheelbase);
    const glm::vec3 toAim = Flat(aim - rear);
    const float distance = std::max(glm::length(toAim), 1.0f);
    const glm::vec3 right = Unit(glm::vec3(f.z, 0.0f, -f.x), {1.0f, 0.0f, 0.0f});
    const glm::vec3 ahead = Unit(Flat(f), {0.0f, 0.0f, 1.0f});
    const float alpha = std::atan2(glm::dot(toAim, right), glm::dot(toAim, ahead));
    _aimAngle = alpha;
    const float curvature = 2.0f * std::sin(alpha) / distance;
    const float wheel = std::atan(wheelbase * curvature);
    // Pointing the wrong way (a new route behind): full lock toward it.
    if (std::fabs(alpha) > 1.3f) return alpha > 0.0f ? 1.0f : -1.0f;
    return std::clamp(wheel / (lock * _steerScale), -1.0f, 1.0f);
}

glm::vec3 Autopilot::LinePoint(float distance, float offset) const {
    const glm::vec3 p = _lane.PositionAt(distance);
    if (offset == 0.0f) return p;
    const glm::vec3 d = _lane.DirectionAt(distance);
    return p - glm::vec3(d.z, 0.0f, -d.x) * offset;  // positive offsets to the left
}

Autopilot::Obstacle Autopilot::FirstCarOn(float offset, float from, float to) const {
    // Rays at bumper height along the line, a few metres at a time.
    constexpr float kStep = 4.0f;
    const glm::vec3 up(0.0f, 0.7f, 0.0f);
    const std::uint32_t mask = physics::LayerBit(layers::Traffic);
    for (float s = _along + from; s < _along + to && s < _lane.Length(); s += kStep) {
        const glm::vec3 a = LinePoint(s, offset) + up;
        const glm::vec3 b = LinePoint(std::min(s + kStep, _lane.Length()), offset) + up;
        const float length = glm::length(b - a);
        if (length < 0.1f) break;
        physics::RaycastHitInfo hit;
        if (physics::Physics::Raycast(a, (b - a) / length, length, hit, mask)) {
            Obstacle o;
            o.found = true;
            o.gap = s - _along + hit.distance;
            if (hit.rigidbody) o.speed = glm::dot(hit.rigidbody->Velocity(), _lane.DirectionAt(s));
            return o;
        }
    }
    return {};
}

float Autopilot::MindTraffic(float speed, float dt) {
    // A slower car ahead in the lane: pass it on the left when the road runs straight on and
    // nothing comes the other way on the passing line, else keep a gap behind it. A car that
    // stands in the way is passed on a bend too, slowly, once it has been waited for, as far
    // out as it takes. Gaps are from the car's measuring point.
    const float scan = std::clamp(10.0f + speed * 2.5f, 25.0f, 90.0f);
    const Obstacle inLane = FirstCarOn(0.0f, 2.5f, scan);
    bool blocked = false;
    if (inLane.found && inLane.speed < speed - 0.5f) {
        const float passLength = inLane.gap + 30.0f;
        bool straight = true;
        for (float a = 0.0f; a <= passLength && straight; a += 3.0f) straight = _lane.CurvatureAt(_along + a) < 1.0f / 60.0f;
        const bool standing = inLane.speed < 3.0f && inLane.gap < 16.0f;
        _waitedBehind = standing ? _waitedBehind + dt : 0.0f;
        const bool slowPass = !straight && _waitedBehind > 1.5f;
        float line = 0.0f;
        if ((straight || slowPass) && inLane.gap < 10.0f + 2.0f * (speed - inLane.speed)) {
            for (float offset : {kPassOffset, kPassOffset + 0.8f, kPassOffset + 1.6f}) {
                // The passing line as wide as the car: its middle and both sides.
                const float to = (slowPass ? inLane.gap + 10.0f : passLength) + 25.0f;
                Obstacle other = FirstCarOn(offset, -4.0f, to);
                for (float side : {-0.9f, 0.9f}) {
                    const Obstacle edge = FirstCarOn(offset + side, -4.0f, to);
                    if (edge.found && (!other.found || edge.gap < other.gap)) other = edge;
                }
                // Clear, or only a car going our way well ahead of the one passed.
                if (!other.found || (other.speed > inLane.speed + 2.0f && other.gap > inLane.gap + 6.0f)) {
                    line = offset;
                    break;
                }
                if (!standing) break;  // a moving car is passed on the passing line or not at all
            }
        }
        if (line > 0.0f) {
            _passOffset = _passTime > 0.0f ? std::max(_passOffset, line) : line;
            _passTime = 0.8f + 7.0f / std::max(speed, 3.0f);
            _passSlowly = slowPass;
        } else {
            blocked = true;
        }
    } else {
        _waitedBehind = 0.0f;
    }
    if (_passTime > 0.0f) {
        _passTime -= dt;
        // Abandon a pass when something comes the other way on the passing line.
        const Obstacle oncoming = FirstCarOn(_passOffset, 2.5f, scan);
        if (oncoming.found && oncoming.speed < 0.0f && inLane.found) {
            _passTime = 0.0f;
            blocked = true;
        }
    }
    const float target = _passTime > 0.0f ? _passOffset : 0.0f;
    _offset += std::clamp(target - _offset, -2.0f * dt, 2.0f * dt);
    // Something right in front of the bonnet (a car pulling across at a junction): stop for it.
    float closeBy = std::numeric_limits<float>::max();
    {
        const glm::vec3 ahead = Unit(Flat(_forward), {0.0f, 0.0f, 1.0f});
        const glm::vec3 right(ahead.z, 0.0f, -ahead.x);
        const glm::vec3 bumper = _position + ahead * 2.0f + glm::vec3(0.0f, 0.6f, 0.0f);
        const float range = 3.0f + speed * 0.9f;
        for (float turn : {0.0f, -0.2f, 0.2f}) {
            const glm::vec3 dir = Unit(ahead * std::cos(turn) + right * std::sin(turn), ahead);
            physics::RaycastHitInfo hit;
            if (!physics::Physics::Raycast(bumper, dir, range, hit, physics::LayerBit(layers::Traffic))) continue;
            const float theirs = hit.rigidbody ? glm::dot(hit.rigidbody->Velocity(), ahead) : 0.0f;
            if (theirs >= speed - 1.0f) continue;
            const float stop = std::sqrt(2.0f * 6.0f * std::max(hit.distance - 1.5f, 0.0f));  // braking hard
            closeBy = std::min(closeBy, std::max(theirs, 0.0f) + stop);
        }
    }
    if (_passTime > 0.0f) closeBy = std::numeric_limits<float>::max();  // passing: the car beside is meant
    // Round a standing car at a walk until out on the passing line, then at a crawl.
    float passing = std::numeric_limits<float>::max();
    if (_passTime > 0.0f && _passSlowly) {
        const glm::vec3 d = _lane.DirectionAt(_along);
        const float out = glm::dot(Flat(_position - _lane.PositionAt(_along)), glm::vec3(-d.z, 0.0f, d.x));
        passing = out < target - 0.6f ? 6.0f / 3.6f : 20.0f / 3.6f;
    }
    if (!inLane.found || (!blocked && _offset > 0.5f * kPassOffset)) return std::min(passing, closeBy);
    // Behind it: its speed once the gap has closed in on a few metres, braking gently on the
    // way there.
    const float room = std::max(inLane.gap - 9.0f, 0.0f);
    const float follow = std::max(inLane.speed, 0.0f);
    return std::min(closeBy, inLane.gap < 8.0f ? 0.0f : std::sqrt(follow * follow + 2.0f * brakingDecel * room));
}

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
    const float speedKmh = car->SpeedKmh();
    const float speed = speedKmh / 3.6f;
    if (GameManager::IsAwake()) {
        if (const auto& p = GameManager::Instance()->CurrentCarParameters()) {
            _maxSteerDeg = p->handling.maxSteerDeg;
            _wheelbase = p->shape.wheelbase;
        }
    }

    WaypointCircuit* route = tracker->Circuit();
    std::vector<glm::vec3> points;
    if (route && route->points.size() >= 2) {
        points = route->points;
        if (!route->isSprint && points.size() > 2) points.push_back(points[1]);  // round the closing point
    }
    const glm::vec3 position = t.Position();
    if (dt > 0.0f && _hasPosition) _rollingBack = glm::dot(position - _position, t.Forward()) / dt < -0.5f;
    _position = position;
    _hasPosition = true;
    _forward = t.Forward();
    if (points.empty()) {
        _lane.Clear();
        _routePoints.clear();
    } else if (TakeRoute(points)) {
        // A new route starts where the car is; a later stretch of it may pass close by.
        _along = _lane.Project(position, 0.0f, 60.0f);
        if (_routes > 0 && reactionSeconds > 0.0f) _reactionTime = reactionSeconds;
        ++_routes;
    } else if (!_lane.Empty()) {
        _along = _lane.Project(position, _along - 5.0f, _along + 10.0f + speed * dt * 3.0f);
        if (_lane.DistanceTo(position, _along) > 15.0f) _along = _lane.Project(position, _along - 30.0f, _along + 200.0f);
    }

    float wanted = PlannedSpeed(speed) * 3.6f;
    if (!_lane.Empty()) wanted = std::min(wanted, MindTraffic(speed, dt) * 3.6f);

    glm::vec3 aim = tracker->target->GetTransform().Position();
    // The look-ahead grows with speed; it is counted from the rear axle, half a wheelbase
    // behind the point the car is measured at.
    if (!_lane.Empty()) aim = LinePoint(_along + 2.0f + 0.35f * speed + 0.5f * _wheelbase, _offset);
    const float steer = SteerFor(aim, speed, dt);
    // Far off its heading (a route that starts behind, a car knocked round): turn slowly.
    if (std::fabs(_aimAngle) > 0.8f) wanted = std::min(wanted, 20.0f);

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
        _lastSteer = 0.0f;
        return;
    }
    if (_avoidTime > 0.0f) {
        _avoidTime -= dt;
        input.throttle = 0.6f;
        input.brake = 0.0f;
        input.steer = std::clamp(-side * 0.6f + steer * 0.5f, -1.0f, 1.0f);
        input.handbrake = false;
        _lastSteer = input.steer;
        return;
    }
    if (speedKmh < 3.0f && car->IsEngineRunning() && car->CanControl() && !car->HandbrakeHold() && _reactionTime <= 0.0f) {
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

    input.steer = steer;
    _lastSteer = steer;
    input.handbrake = false;
    if (_reactionTime > 0.0f) {
        // Taking in the next checkpoint: off the throttle, a touch of brake.
        _reactionTime -= dt;
        input.throttle = 0.0f;
        input.brake = _rollingBack ? 0.0f : 0.1f;
        input.nitro = false;
        return;
    }
    // Rolling backwards (knocked round, on a slope): the brake pedal would drive it on
    // backwards, the throttle stops it and drives on.
    const float error = wanted - (_rollingBack ? -speedKmh : speedKmh);
    input.throttle = error > 0.0f ? std::clamp(error / 15.0f, 0.15f, 1.0f) : 0.0f;
    input.brake = error < -4.0f && !_rollingBack ? std::clamp(-error / 20.0f, 0.0f, 1.0f) : 0.0f;
    input.nitro = useNitro && PlannedSpeed(speed) * 3.6f > speedKmh + 10.0f && std::fabs(steer) < 0.1f && speedKmh > 40.0f;
}

}  // namespace game
