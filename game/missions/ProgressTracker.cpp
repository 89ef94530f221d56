/*
 * Follows a car along its circuit. Awake creates the three markers and Start names them and reads
 * the lap count, but Track does nothing until Init has supplied a route. Each step smooths the
 * speed, projects the car onto the route, places the markers from that distance and derives
 * raceCompletion. It then times how long the car has stayed far from the near marker, and asks for
 * a new path through the callback set by InitResetPath.
 */
#include "game/missions/ProgressTracker.h"

#include <algorithm>

#include "game/core/MathfExt.h"
#include "game/missions/Statistics.h"
#include "platform/engine/Scene.h"

namespace game {

void RaceContextRef::Set(IRaceContext* context) {
    _context = context;
    // Only a context that is also a Component can be watched through _owner; any other must
    // outlive this holder or be replaced by another Set.
    auto* owner = dynamic_cast<Component*>(context);
    _owner = owner;
    _ownedByComponent = owner != nullptr;
}

IRaceContext* RaceContextRef::Get() const {
    // The flag tells an owner that has been destroyed from a context that never had one; both
    // leave _owner empty, but only the first makes the pointer dangle.
    if (_ownedByComponent && !_owner) return nullptr;
    return _context;
}

IRaceContext* RaceContextRef::GetOrFind() {
    if (IRaceContext* c = Get()) return c;
    if (engine::Engine::TryGet()) {
        if (IRaceContext* found = engine::FindObjectOfType<IRaceContext>()) Set(found);
    }
    return Get();
}

void ProgressTracker::Init(WaypointCircuit* waypointCircuit) {
    _isInit = true;
    circuit = waypointCircuit;
}

void ProgressTracker::InitResetPath(Action action) { _onNeedGenerateNewPath = std::move(action); }

// Hands the marker references to the car's record, so it must run after Awake has created them.
void ProgressTracker::FindStatistics() {
    Statistics* statistics = GetComponent<Statistics>();
    _statistics = statistics;
    if (!statistics) return;
    statistics->target = target;
    statistics->targetTest = targetTest;
    statistics->farTarget = farTarget;
}

void ProgressTracker::Awake() {
    engine::Scene* scene = GetGameObject().GetScene();
    // The markers go into the car's own scene when it has one. They are not its children, so they
    // do not move with it between steps.
    auto make = [&] { return scene ? GameObject::CreateIn(*scene, "pt") : GameObject::Create("pt"); };
    target = make();
    farTarget = make();
    targetTest = make();
    FindStatistics();
    _isInit = false;
    _startRace = false;
}

void ProgressTracker::Start() {
    // A record added after the tracker (outside a template) is picked up here.
    if (!_statistics) FindStatistics();
    const std::string racer = _statistics ? _statistics->racerDetails.racerName : std::string();
    if (GameObject* t = target.Get()) t->SetName(racer + " Progress Tracker");
    if (GameObject* t = targetTest.Get()) t->SetName(racer + " Progress target");
    if (GameObject* t = farTarget.Get()) t->SetName(racer + " Progress farTarget");
    if (IRaceContext* context = _context.GetOrFind()) allCountLap = static_cast<float>(context->CountLap());
}

void ProgressTracker::Update() { Track(Time::DeltaTime()); }

void ProgressTracker::Track(float dt) {
    if (!_isInit) return;
    WaypointCircuit* route = circuit.Get();
    if (!route) return;
    const glm::vec3 position = GetTransform().Position();

    if (dt > 0.0f) {
        const float measured = glm::distance(lastPosition, position) / dt;
        // Moves the speed towards the measured value by a fraction dt: from 10 towards 20 with dt
        // 0.1 gives 11. Clamping the fraction to 1 stops a long frame from overshooting.
        speed += (measured - speed) * std::clamp(dt, 0.0f, 1.0f);
    }
    // Until the race starts the speed is held at zero, so the markers keep only their fixed
    // offsets. Once set, _startRace stays set and the context is no longer asked here.
    if (!_startRace) {
        speed = 0.0f;
        const IRaceContext* context = _context.GetOrFind();
        _startRace = context && context->RaceStarted();
    }

    float d = 0.0f;
    route->GetRouteNearPoint(position, d);
    const float length = route->GetLength();
    // A distance beyond the length means a new lap: on a route of 500, d = 510 raises the lap
    // count to 1 and leaves 10, so the total is again 510.
    if (d > length) {
        curCountLaps += 1;
        d -= length;
    }
    finalProgressDistance = d + length * static_cast<float>(curCountLaps);

    // At distance 100 and speed 30 with the default settings, the near marker lies at 100 + 5 + 3
    // = 108 and the far one at 100 + 20 + 15 = 135.
    const WaypointCircuit::RoutePoint near =
        route->GetRoutePoint(finalProgressDistance + lookAheadForTargetOffset + speed * lookAheadForTargetFactor);
    const float f = finalProgressDistance + lookAheadForBrakeOffset + speed * lookAheadForBrakeFactor;
    // Past the end of this lap the far marker waits just short of the route's end.
    const WaypointCircuit::RoutePoint far = f > length * static_cast<float>(curCountLaps + 1)
                                                ? route->GetRoutePoint(route->Length() * allCountLap - 0.14f)
                                                : route->GetRoutePoint(f);
    if (GameObject* t = farTarget.Get()) {
        t->GetTransform().SetPositionAndRotation(far.position, engine::LookRotation(far.direction));
    }
    if (GameObject* t = target.Get()) {
        t->GetTransform().SetPositionAndRotation(near.position, engine::LookRotation(near.direction));
    }
    _progressPoint = route->GetRoutePoint(finalProgressDistance);
    if (GameObject* t = targetTest.Get()) {
        t->GetTransform().SetPositionAndRotation(_progressPoint.position,
                                                 engine::LookRotation(_progressPoint.direction));
    }
    lastPosition = position;

    const Statistics* statistics = _statistics.Get();
    if (statistics && statistics->finishedRace) {
        const IRaceContext* context = _context.GetOrFind();
        // A finished car leaves the percent scale: with one finished racer the value is 149, with
        // two it is 148, above the 100 of a full route.
        raceCompletion = 150.0f - static_cast<float>(context ? context->FinishedRacerCount() : 1);
    } else {
        const float whole = route->Length() * allCountLap;
        // Completion covers all laps: 250 units into two laps of 500 is 25 percent. A route of
        // zero length gives 0 instead of a division by zero.
        raceCompletion = whole != 0.0f ? finalProgressDistance / whole * 100.0f : 0.0f;
    }
    raceCompletion = MathfExt::RoundFloatBy(raceCompletion, 100.0f);

    const GameObject* marker = target.Get();
    // The distance is taken to the near marker, not to the closest point of the route. The time
    // must build up without a break, as one step within range resets it.
    if (marker && glm::distance(marker->GetTransform().Position(), position) >= _distanceGenerateNewPath) {
        _timeGenerate += dt;
        if (_timeGenerate >= _timeGenerateNewPath) {
            // Cleared before the call, so the next request comes only after another full waiting
            // period.
            _timeGenerate = 0.0f;
            // The callback may replace itself (a new route): call a copy.
            if (const Action action = _onNeedGenerateNewPath) action();
        }
    } else {
        _timeGenerate = 0.0f;
    }
}

}  // namespace game
