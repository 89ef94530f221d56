/*
 * Runs a mission task from start to finish. StartTask stores the callback and mission, wakes the
 * child extensions and calls OnStart, which builds a road route into the mission's
 * WaypointCircuit; FinishTask undoes this in turn and reports the result. PointTask routes from
 * the car already driving, or else finds an anchor, spawns a car and leads into the start screens,
 * then arms its goal to finish the task. Failures on the way go through Unavailable, after which
 * the caller has to stop by itself.
 */
#include "game/missions/Task.h"

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/core/GameManager.h"
#include "game/core/Layers.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/RaceFinishZone.h"
#include "game/missions/WaypointCircuit.h"
#include "game/navigation/NavPoint.h"
#include "game/navigation/NavigationController.h"
#include "platform/physics/PhysicsSystem.h"

namespace game {
namespace {

// The order is the driving order: start, helpers, goal. Empty helper references are skipped, and a
// null goal is left out, as for lap races.
std::vector<GameObject*> RouteList(Transform& start, const std::vector<Ref<GameObject>>& helpers, GameObject* goal) {
    std::vector<GameObject*> list{&start.GetGameObject()};
    for (const Ref<GameObject>& h : helpers) {
        if (GameObject* go = h.Get()) list.push_back(go);
    }
    if (goal) list.push_back(goal);
    return list;
}

// Where a route taken from a moving car begins: a road point of the lane the car drives along
// (the stretch between two points that runs the way the car faces and passes under it), so
// that the route goes on ahead instead of turning round onto the other side of the street; the
// car's own position, snapped as usual, when it is on no such lane.
glm::vec3 RouteStartAhead(NavigationController* nav, const Transform& car) {
    const glm::vec3 position = car.Position();
    if (!nav || !nav->GetNearPoint(position)) return position;  // also fills the point list
    const glm::vec3 forward = car.Forward();
    const glm::vec2 facing(forward.x, forward.z);
    // A car pointing straight up or down has no heading on the ground, and normalizing a zero
    // vector would spoil the comparisons below.
    if (glm::length(facing) < 1e-3f) return position;
    const glm::vec2 at(position.x, position.z);
    const NavPoint* best = nullptr;
    float bestSide = 4.0f;  // metres off the lane's centre line at most
    for (const Ref<NavPoint>& ref : nav->navPoints) {
        const NavPoint* point = ref.Get();
        if (!point) continue;
        const glm::vec3 a3 = point->GetTransform().Position();
        const glm::vec2 a(a3.x, a3.z);
        // Measured to the point a stretch starts from, so a stretch that begins farther off is not
        // considered even if it runs under the car.
        if (glm::length(at - a) > 150.0f) continue;
        for (const Ref<NavPoint>& link : point->navLinks) {
            const NavPoint* next = link.Get();
            if (!next) continue;
            const glm::vec3 b3 = next->GetTransform().Position();
            const glm::vec2 run = glm::vec2(b3.x, b3.z) - a;
            const float length = glm::length(run);
            // The dot product is the cosine of the angle between lane and car, so 0.5 accepts
            // lanes within 60 degrees of the heading and drops the opposite side. Near-zero
            // stretches go first to avoid dividing by zero.
            if (length < 1e-3f || glm::dot(run / length, glm::normalize(facing)) < 0.5f) continue;
            const float along = glm::dot(at - a, run / length);
            if (along < -2.0f || along > length + 2.0f) continue;
            // Cross product over length gives the distance from the lane's line. For a run of (0,
            // 10) and a car at (3, 4) from its start, side is 30 / 10 = 3, within the limit of 4,
            // and along is 4, so the start point is the nearer end.
            const float side = std::fabs(run.x * (at.y - a.y) - run.y * (at.x - a.x)) / length;
            if (side < bestSide) {
                bestSide = side;
                best = along < 0.5f * length ? point : next;  // the nearer end, so the route runs under the car
            }
        }
    }
    return best ? best->GetTransform().Position() : position;
}

NavigationController* Navigation() { return ZarvicGame::Instance()->GetNavigationController(); }

}  // namespace

// Collected once, so extensions added to the children later are not told of starts and finishes.
void Task::Awake() { _taskPreparing = GetGameObject().GetComponentsInChildren<ITaskExtension>(); }

// Both are stored before the start, because OnStart may already need the mission for its circuit
// or to report a failure.
void Task::StartTask(FinishCallback onFinishTask, Mission* mission) {
    _onFinishTask = std::move(onFinishTask);
    _mission = mission;
    BaseStartTask();
}

void Task::BaseStartTask() {
    _raceFinished = false;
    for (ITaskExtension* e : _taskPreparing) e->StartTask();
    OnStart();
}

// The flag is set before the callback: if the callback starts this task again, BaseStartTask's
// reset must come last, or the new run would count as finished.
void Task::FinishTask(bool isSuccess, int rank) {
    BaseFinishTask();
    _raceFinished = true;
    if (_onFinishTask) _onFinishTask(isSuccess, rank);
}

void Task::BaseFinishTask() {
    for (ITaskExtension* e : _taskPreparing) e->FinishTask();
    OnFinish();
}

void Task::OnStart() {
    if (_spawnPoints.empty() || !_spawnPoints.front()) {
        Unavailable("task " + GetGameObject().Name() + " has no spawn points");
        return;
    }
    _startPoint = _spawnPoints.front().Get();
    // The result can be ignored here, since GetPathRace reports its own failures and nothing
    // follows.
    GetPathRace(_startPoint->GetTransform(), _finishZone.Get(), _helpersPathList);
}

// Without a finish zone the city is asked for an end point. A false result has already been
// reported through Unavailable, so callers just return.
bool Task::GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                       const std::vector<Ref<GameObject>>& helpersPathList) {
    GameObject* goal = raceFinish ? &raceFinish->GetGameObject() : nullptr;
    if (!goal) {
        if (CityController* city = ZarvicGame::Instance()->GetCityController()) goal = city->GetEndPoint(startPoint);
    }
    // Every type but RaceLap is a sprint and needs a goal. A lap race with two helpers routes over
    // start, helper, helper, and passes false for sprint to both the path search and the circuit.
    const bool sprint = _typeRace != TypeRaceEnum::RaceLap;
    if (sprint && !goal) {
        Unavailable("task " + GetGameObject().Name() + " has no goal");
        return false;
    }
    NavigationController* nav = Navigation();
    const auto path = nav ? nav->GetPath(RouteList(startPoint, helpersPathList, sprint ? goal : nullptr), sprint)
                          : std::nullopt;
    if (!path) {
        Unavailable("the route of task " + GetGameObject().Name() + " cannot be driven over the road graph");
        return false;
    }
    if (Mission* m = _mission.Get()) {
        if (WaypointCircuit* circuit = m->GetWaypointCircuit()) circuit->Init(*path, sprint);
    }
    return true;
}

void Task::Unavailable(const std::string& reason) const {
    if (Mission* m = _mission.Get()) {
        m->ReportUnavailable(reason);
    } else {
        Log::Error("Task " + GetGameObject().Name() + " cannot start: " + reason);
    }
}

// The owner reference stands beside the raw interface pointer so a caller can tell whether the
// component still exists; it is null when no finish was found.
IFinish* Task::FindFinish(GameObject& object, Ref<Component>& owner) {
    IFinish* finish = object.GetComponentInChildren<IFinish>();
    owner = dynamic_cast<Component*>(finish);
    return finish;
}

void Task::InitCircuit(const std::vector<GameObject*>& path, bool isSprint, Transform& startPoint) const {
    Mission* m = _mission.Get();
    WaypointCircuit* circuit = m ? m->GetWaypointCircuit() : nullptr;
    if (!circuit) {
        Log::Error("Mission of task " + GetGameObject().Name() + " has no waypoint circuit (_waypointCircuit)");
        return;
    }
    circuit->Init(path, isSprint);
    float distance = 0.0f;
    const WaypointCircuit::RoutePoint near = circuit->GetRouteNearPoint(startPoint.Position(), distance);
    // A zero direction has no rotation to look along, so the start then keeps the one it had.
    if (glm::dot(near.direction, near.direction) > 0.0f) startPoint.SetRotation(engine::LookRotation(near.direction));
}

glm::vec3 PointTask::FindSpawnPoint(const glm::vec3& position) {
    // The street itself does not block a spawn; cars, walls and props do.
    const std::uint32_t mask = physics::kAllLayers & ~physics::LayerBit(layers::Ground);
    // Lifts a blocked spawn by one unit, once; the raised place is not tested again.
    return physics::Physics::OverlapSphere(position, 1.0f, mask).empty() ? position : position + glm::vec3(0, 1, 0);
}

// Writes the anchor only on success. With enough spawn points, the anchor is the road point
// nearest to the last one, not the spawn point itself; otherwise it is the city's start point.
bool PointTask::AnchorFirstStart(glm::vec3& anchor) {
    if (_spawnPoints.size() < OwnAnchorMinimum() || !_spawnPoints.back()) {
        CityController* city = ZarvicGame::Instance()->GetCityController();
        GameObject* start = city ? city->GetPointStart() : nullptr;
        if (!start) {
            Unavailable("task " + GetGameObject().Name() + " has no spawn points and the city has no start point");
            return false;
        }
        anchor = start->GetTransform().Position();
        return true;
    }
    NavigationController* nav = Navigation();
    NavPoint* near = nav ? nav->GetNearPoint(_spawnPoints.back()->GetTransform()) : nullptr;
    if (!near) {
        Unavailable("no road point lies near the spawn point of task " + GetGameObject().Name());
        return false;
    }
    anchor = near->GetTransform().Position();
    return true;
}

// The route has to exist before the car is spawned, because SpawnPlayerCar hands the circuit to
// the car's progress tracker. When a car is already driving, it is kept and just the route is
// renewed from its lane.
void PointTask::OnStart() {
    // The helper object is made once and moved on later starts, so restarting a task does not pile
    // up objects.
    if (!_helperStartGameObject) _helperStartGameObject = GameObject::Create("StartPoint");
    _startPoint = _helperStartGameObject.Get();
    Transform& start = _helperStartGameObject->GetTransform();
    ZarvicGame* root = ZarvicGame::Instance();
    CarController* cars = root->GetCarController();
    if (Transform* car = cars ? cars->CurrentCarTransform() : nullptr) {
        start.SetPosition(FindSpawnPoint(RouteStartAhead(Navigation(), *car)));
        if (!GetPathRace(start, _finishZone.Get(), _helpersPathList)) return;
    } else {
        glm::vec3 anchor{0.0f};
        if (!AnchorFirstStart(anchor)) return;
        start.SetPosition(FindSpawnPoint(anchor));
        if (!GetPathRace(start, _finishZone.Get(), _helpersPathList)) return;
        SpawnPlayerCar(start);
    }
    if (IFinish* finish = ObjectFinish()) {
        // Holds a Ref rather than a plain pointer, so an arrival after the task is gone does
        // nothing. Reaching the goal counts as success in first place.
        finish->InitFinish([self = Ref<Task>(this)] {
            // The finish may arm this goal again, replacing this very action: keep nothing of it.
            const Ref<Task> task = self;
            if (Task* t = task.Get()) t->FinishTask(true, 1);
        });
    } else {
        Unavailable("the goal of task " + GetGameObject().Name() + " cannot be reached (it has no IFinish)");
        return;
    }
    AfterGoalArmed();
}

void PointTask::SpawnPlayerCar(Transform& start) {
    ZarvicGame* root = ZarvicGame::Instance();
    CarController* cars = root->GetCarController();
    if (!cars) {
        Unavailable("the location has no car controller");
        return;
    }
    cars->SpawnCar(start, GameManager::Instance()->TypeMode());
    // Looked up after SpawnCar, since the tracker wanted is the one of the car just spawned.
    if (auto* tracker = dynamic_cast<ProgressTracker*>(cars->CurrentCarProgressTracker())) {
        Mission* m = _mission.Get();
        tracker->Init(m ? m->GetWaypointCircuit() : nullptr);
    }
    // Runs once the fake loading ends, or at once without that screen. The hooks are fetched at
    // that moment, so those bound in the meantime still count, and the interstitial is requested
    // after the start screen has its action.
    auto endFake = [rootRef = Ref<ZarvicGame>(root)] {
        RaceHooks* hooks = MissionController::SceneHooks();
        if (hooks && hooks->showStartRace) {
            hooks->showStartRace([rootRef] {
                if (ZarvicGame* r = rootRef.Get()) r->StartRace();
            });
        } else if (ZarvicGame* r = rootRef.Get()) {
            Log::Warning("No start-race screen is bound; the race starts at once");
            r->StartRace();
        }
        if (hooks && hooks->requestInterstitial) hooks->requestInterstitial();
    };
    ScreenFakeLoading* fake = GUIController::IsAwake() ? GUIController::Instance()->FoundScreen<ScreenFakeLoading>() : nullptr;
    if (fake) {
        fake->Init(std::move(endFake));
    } else {
        Log::Warning("No fake-loading screen in this scene; the start screens follow at once");
        endFake();
    }
}

}  // namespace game
