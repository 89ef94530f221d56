/*
 * Watches the car each frame and, when it has been tipped or stuck long enough or the driver asks,
 * moves it to a nearby piece of road behind a fade. Update drives a small state machine: Idle
 * counts the waiting time, Recover enters FadingOut, PutDown moves the car at full darkness, and
 * FadingIn leads back to Idle. Collision callbacks feed Stuck through the time of the last
 * sideways contact. FindPlacement only computes a spot from the route, the road graph and the
 * ground probe, so it can be called without moving anything.
 */
#include "game/car/CarRecovery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/car/CarView.h"
#include "game/car/PlayerCarPhysics.h"
#include "game/core/GameManager.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/WaypointCircuit.h"
#include "game/navigation/NavPoint.h"
#include "game/navigation/NavigationController.h"
#include "platform/engine/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/vehicle/PlayerCarController.h"

namespace game {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// A contact this recent, with a normal this close to level, means the car leans on something.
constexpr double kContactMemory = 0.3;
constexpr float kSideNormal = 0.6f;
constexpr float kPedalPressed = 0.1f;
// Off the route, the route still gives the way to face when it passes this close to the lane.
constexpr float kRouteNearLane = 6.0f;

// The infinite default distance means nothing was found; FindPlacement relies on that to tell an
// empty search from a real lane.
struct Candidate {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f};  // flat, unit length, or zero
    float distance = std::numeric_limits<float>::infinity();
};

// Drops the height and normalises the rest. A vector that is almost vertical has no heading and
// gives zero, which callers detect with a dot product below 0.5, as the result has length one or
// zero.
glm::vec3 FlatDirection(const glm::vec3& v) {
    const glm::vec3 flat(v.x, 0.0f, v.z);
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : glm::vec3(0.0f);
}

// The nearest point on the lanes of the road graph: every link is a straight piece of lane
// from a point to the next one along the traffic.
Candidate NearestLane(NavigationController& navigation, const glm::vec3& at) {
    Candidate best;
    if (navigation.navPoints.empty()) navigation.GetNearPoint(at);  // fills the list from its children
    for (const Ref<NavPoint>& ref : navigation.navPoints) {
        const NavPoint* a = ref.Get();
        if (!a) continue;
        const glm::vec3 pa = a->GetTransform().Position();
        bool linked = false;
        for (const Ref<NavPoint>& link : a->navLinks) {
            const NavPoint* b = link.Get();
            if (!b || b == a) continue;
            const glm::vec3 pb = b->GetTransform().Position();
            const glm::vec3 ab = pb - pa;
            const float length2 = glm::dot(ab, ab);
            // Two points in the same place give no direction, and the division below would fail.
            if (length2 < 1e-6f) continue;
            linked = true;
            // Projects the car onto the link and clamps to its ends. For a link from (0,0,0) to
            // (10,0,0) and a car at (4,0,3), t is 40/100 = 0.4, the point is (4,0,0) and the
            // distance 3; a car at x = 14 would give 1.4, clamped to the end point.
            const float t = std::clamp(glm::dot(at - pa, ab) / length2, 0.0f, 1.0f);
            const glm::vec3 q = pa + ab * t;
            const float d = glm::distance(q, at);
            if (d < best.distance) best = {q, FlatDirection(ab), d};
        }
        // A point with no usable outgoing link still counts as a place, but with no heading, so
        // FindPlacement has to find one.
        if (!linked) {
            const float d = glm::distance(pa, at);
            if (d < best.distance) best = {pa, glm::vec3(0.0f), d};
        }
    }
    return best;
}

// Gives the circuit only once the tracker is initialised and the circuit has at least two points,
// since fewer make no direction; otherwise null, which NearestOnRoute accepts.
WaypointCircuit* RouteOf(const CarView* view) {
    auto* tracker = view ? dynamic_cast<ProgressTracker*>(view->GetProgressTracker()) : nullptr;
    WaypointCircuit* circuit = tracker && tracker->IsInit() ? tracker->Circuit() : nullptr;
    return circuit && circuit->points.size() >= 2 ? circuit : nullptr;
}

std::optional<Candidate> NearestOnRoute(const WaypointCircuit* route, const glm::vec3& at) {
    if (!route) return std::nullopt;
    float along = 0.0f;
    const WaypointCircuit::RoutePoint p = route->GetRouteNearPoint(at, along);
    const glm::vec3 direction = FlatDirection(p.direction);
    if (glm::dot(direction, direction) < 0.5f) return std::nullopt;
    return Candidate{p.position, direction, glm::distance(p.position, at)};
}

}  // namespace

CarView* CarRecovery::View() const {
    // The lookup repeats until a view is found, then the cached reference serves.
    if (!_view) _view = GetComponent<CarView>();
    return _view.Get();
}

ICarPhysics* CarRecovery::Physics() const {
    const CarView* view = View();
    return view ? view->CarPhysics() : nullptr;
}

vehicle::PlayerCarController* CarRecovery::Controller() const {
    auto* physics = dynamic_cast<PlayerCarPhysics*>(Physics());
    return physics ? physics->Controller() : nullptr;
}

bool CarRecovery::MayRecover() const {
    // The awake check has to come first, as it guards the use of the instance.
    if (!GameManager::IsAwake() || GameManager::Instance()->CurrentStateGame() != StateGameEnum::Game) return false;
    const ICarPhysics* car = Physics();
    return car && car->CanControl() && !car->HandbrakeHold() && car->IsEngineRunning();
}

// The y of the car's up vector is the cosine of its tilt, so the default 0.3 means leaning more
// than about 72 degrees.
bool CarRecovery::Tipped() const { return GetTransform().Up().y < tippedUp; }

// Low speed alone is not enough, or a car parked on purpose would be moved; one of the three signs
// of trouble must come with it.
bool CarRecovery::Stuck() const {
    const ICarPhysics* car = Physics();
    if (!car || car->SpeedKmh() >= stuckSpeedKmh) return false;
    const bool pressing = car->ThrottleInput() > kPedalPressed || car->BrakeInput() > kPedalPressed;
    const bool leaning = Time::GameTime() - _sideContactAt < kContactMemory;
    bool beached = false;
    if (const vehicle::PlayerCarController* controller = Controller()) {
        int grounded = 0;
        for (const physics::WheelColliderComponent* wheel : controller->Wheels()) grounded += wheel && wheel->IsGrounded() ? 1 : 0;
        // With fewer than two wheels touching, the car counts as beached even when no pedal is
        // pressed.
        beached = grounded < 2;
    }
    return pressing || leaning || beached;
}

void CarRecovery::NoteContact(const engine::Collision& collision) {
    // Below 0.6 the normal is more than about 53 degrees from vertical: a wall, not a road or a
    // slope. The absolute value makes the normal's sign irrelevant.
    if (std::fabs(collision.normal.y) < kSideNormal) _sideContactAt = Time::GameTime();
}

void CarRecovery::OnCollisionEnter(const engine::Collision& collision) { NoteContact(collision); }
void CarRecovery::OnCollisionStay(const engine::Collision& collision) { NoteContact(collision); }

void CarRecovery::Fade(float darkness) const {
    if (onFade) onFade(std::clamp(darkness, 0.0f, 1.0f));
}

// Only starts the fade; the car moves later, from Update. A second call during a recovery is
// refused, so the fade cannot be restarted halfway.
bool CarRecovery::Recover() {
    if (IsRecovering() || !MayRecover()) return false;
    _phase = Phase::FadingOut;
    _phaseTime = 0.0f;
    _waited = 0.0f;
    Fade(0.0f);
    return true;
}

void CarRecovery::Update() {
    const float dt = Time::DeltaTime();
    if (_phase == Phase::FadingOut) {
        // The fade runs its course whatever happens meanwhile: the screen never stays dark.
        _phaseTime += dt;
        // A zero duration goes straight to full darkness and also passes the test below in the
        // same frame, without dividing by zero.
        Fade(fadeOutSeconds > 0.0f ? _phaseTime / fadeOutSeconds : 1.0f);
        if (_phaseTime >= fadeOutSeconds) {
            PutDown();
            _phase = Phase::FadingIn;
            _phaseTime = 0.0f;
        }
        return;
    }
    if (_phase == Phase::FadingIn) {
        _phaseTime += dt;
        Fade(fadeInSeconds > 0.0f ? 1.0f - _phaseTime / fadeInSeconds : 0.0f);
        if (_phaseTime >= fadeInSeconds) {
            _phase = Phase::Idle;
            Fade(0.0f);
        }
        return;
    }

    if (!MayRecover()) {
        // Time waited before a pause or an engine stop does not carry over; the count starts again
        // afterwards.
        _waited = 0.0f;
        return;
    }
    const engine::InputState& in = engine::Input::State();
    if (in.GetKeyDown(engine::Key::R) || in.GetGamepadButtonDown(engine::GamepadButton::LeftShoulder)) {
        Recover();
        return;
    }
    if (Tipped() || Stuck()) {
        _waited += dt;
        if (_waited >= waitSeconds) Recover();
    } else {
        // One good frame clears the count, so the trouble must last without a break for
        // waitSeconds.
        _waited = 0.0f;
    }
}

CarRecovery::Placement CarRecovery::FindPlacement() const {
    const Transform& t = GetTransform();
    const glm::vec3 at = t.Position();
    const WaypointCircuit* route = RouteOf(View());
    const std::optional<Candidate> onRoute = NearestOnRoute(route, at);
    Candidate lane;
    if (NavigationController* graph = navigation.Get()) lane = NearestLane(*graph, at);

    Candidate chosen;
    // With the default preference of 12 and a lane 2 m away, a route 13 m away is chosen and one
    // 15 m away is not. When no lane was found its distance is infinite, so a route, if there is
    // one, wins.
    if (onRoute && onRoute->distance <= lane.distance + routePreference) {
        chosen = *onRoute;
    } else if (std::isfinite(lane.distance)) {
        chosen = lane;
        // Near the route, face the way the route goes there.
        if (const std::optional<Candidate> along = NearestOnRoute(route, lane.position);
            along && along->distance < kRouteNearLane) {
            chosen.direction = along->direction;
        }
    } else {
        // Nowhere known to go: back on its wheels where it is.
        chosen.position = at;
    }
    // No heading from the road: try the car's nose, then its up vector, which lies level when the
    // nose points straight up or down, and last a fixed axis.
    if (glm::dot(chosen.direction, chosen.direction) < 0.5f) {
        chosen.direction = FlatDirection(t.Forward());
        if (glm::dot(chosen.direction, chosen.direction) < 0.5f) chosen.direction = FlatDirection(t.Up());
        if (glm::dot(chosen.direction, chosen.direction) < 0.5f) chosen.direction = {0.0f, 0.0f, 1.0f};
    }

    Placement p;
    p.position = chosen.position;
    constexpr float kProbeHeight = 3.0f;
    if (groundProbe) {
        // The probe starts 3 m above the point and reaches 3 m below it. For a point at height 10
        // it starts at 13; a drop of 3.4 puts the surface at 9.6, and the default lift sets the
        // car at 10.0. Without a hit the point's own height stays.
        if (const std::optional<float> drop = groundProbe(chosen.position + kUp * kProbeHeight, 2.0f * kProbeHeight)) {
            p.position.y = chosen.position.y + kProbeHeight - *drop;
        }
    }
    p.position.y += lift;
    // The angle is measured from +Z towards +X, so (0,0,1) gives no turn and (1,0,0) a quarter
    // turn. The rotation is about the vertical alone, which sets the car upright.
    p.rotation = glm::angleAxis(std::atan2(chosen.direction.x, chosen.direction.z), kUp);
    return p;
}

void CarRecovery::PutDown() {
    const Placement p = FindPlacement();
    Transform& t = GetTransform();
    const glm::vec3 from = t.Position();
    t.SetPositionAndRotation(p.position, p.rotation);
    // Without this the body would carry its old fall or spin into the new place.
    if (auto* body = GetComponent<physics::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (vehicle::PlayerCarController* controller = Controller()) controller->ResetSteering();
    // The tracker measures speed from the last position: the jump is not a burst of speed.
    if (const CarView* view = View()) {
        if (auto* tracker = dynamic_cast<ProgressTracker*>(view->GetProgressTracker())) tracker->lastPosition = p.position;
    }
    _waited = 0.0f;
    // Forgets the contact at the old place, so it cannot count as leaning at the new one.
    _sideContactAt = -1.0e9;
    ++_recoveries;
    Log::Info("Car put back on the road, " + std::to_string(static_cast<int>(std::round(glm::distance(from, p.position)))) +
              " m from where it was");
    // Called last, when the transform and the counters already hold their new values.
    if (onPlaced) onPlaced(t);
}

}  // namespace game
