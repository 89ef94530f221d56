/*
 * Tries to place one car on each pass of a timed loop, while the per-frame update follows the
 * player and switches off cars that are too far away. Init must run first, as it gathers the route
 * points and starts the loop. AddBot chooses the car, and FindPosition chooses its point from the
 * player position that Update stored last.
 */
#include "game/city/TrafficController.h"

#include "game/car/CarController.h"
#include "game/car/CarView.h"
#include "game/core/Invoker.h"
#include "game/core/ObjectsPool.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/WaypointContainer.h"

namespace game {

void TrafficController::Init() {
    _wayPointsList.clear();
    for (vehicle::WaypointContainer* container : engine::FindObjectsOfType<vehicle::WaypointContainer>()) {
        const auto points = container->Waypoints();
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            _wayPointsList.push_back({&points[static_cast<std::size_t>(i)]->GetGameObject(), i, i, container});
        }
    }
    StopRoutine(_spawnRoutine);
    _spawnRoutine = StartRoutine(Placement());
}

Routine TrafficController::Placement() {
    co_await NextFrame{};
    for (;;) {
        co_await WaitSeconds(2.5f);
        // The call comes 5 s after its tick, so the first falls about 7.5 s after the start.
        // OnDestroy stops only the loop; calls still waiting go through the Ref and do nothing
        // once the controller is gone.
        Ref<TrafficController> self(this);
        Invoker::InvokeDelayed(
            [self] {
                if (TrafficController* t = self.Get()) t->AddBot();
            },
            5.0f);
    }
}

int TrafficController::ActiveCount() const {
    int n = 0;
    for (const auto& b : _botList) n += (b && b->GetGameObject().ActiveSelf()) ? 1 : 0;
    return n;
}

void TrafficController::AddBot() {
    if (ActiveCount() >= _maxBotCount || _botTemplateList.empty()) return;
    const engine::TemplatePtr& tmpl =
        _botTemplateList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_botTemplateList.size())))];
    vehicle::AICarController* car = nullptr;
    // A switched-off car is taken whatever its template; the template drawn above matters only
    // when none is found.
    for (const auto& b : _botList) {
        if (b && !b->GetGameObject().ActiveSelf()) {
            car = b.Get();
            break;
        }
    }
    if (!car) {
        ObjectsPool* pool = objectsPool.Get();
        GameObject* go = pool ? pool->InstantiateFromPool(tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), PoolType::NpcVehicle)
                              : engine::Instantiate(*tmpl);
        if (!go) return;  // the pool had nothing to give: try again at the next tick
        car = go->GetComponentInChildren<vehicle::AICarController>(true);
        if (!car) {
            Log::Warning("Traffic template " + tmpl->Name() + " has no AI car controller; it is not used");
            return;
        }
    }
    // A second entry for the same car would make ActiveCount count it twice.
    if (std::find(_botList.begin(), _botList.end(), Ref<vehicle::AICarController>(car)) == _botList.end()) {
        _botList.emplace_back(car);
    }
    const WayPoint* point = FindPosition();
    if (!point) return;
    GameObject& go = car->GetGameObject();
    if (ModelCar* model = go.GetComponent<ModelCar>()) {
        model->SetColor({engine::Random::Value(), engine::Random::Value(), engine::Random::Value(), 1.0f});
    }
    // A hidden car is moved before it is switched on, so it does not show at its old place.
    go.GetTransform().SetPosition(point->trans->GetTransform().Position());
    go.SetActive(true);
    if (point->container) car->waypoints = point->container;
    // The car already stands at numPoint, so it heads for the next one: placed at point 4, it
    // targets 5 of the same route.
    car->SetTargetWaypoint(point->numPoint + 1);
}

// The returned pointer leads into _wayPointsList and lasts until Init fills that list again; null
// means no point qualifies now.
const TrafficController::WayPoint* TrafficController::FindPosition() {
    std::vector<const WayPoint*> survivors;
    const glm::vec3 eye = _posPlayer + glm::vec3(0.0f, 1.0f, 0.0f);
    for (const WayPoint& w : _wayPointsList) {
        if (!w.trans) continue;
        const glm::vec3 p = w.trans->GetTransform().Position();
        const float d = glm::distance(p, _posPlayer);
        // With the default ranges a point 100 away is refused, 101 and 200 are accepted, and 201
        // is refused.
        if (d <= _rangeNotSpawn || d > _rangeSpawn) continue;
        // The view from the point to the player must be blocked by something that is neither
        // the player nor another traffic car. The ray starts a little above the road surface.
        const glm::vec3 from = p + glm::vec3(0.0f, 0.5f, 0.0f);
        physics::RaycastHitInfo hit;
        if (!physics::Physics::Raycast(from, glm::normalize(eye - from), _rangeSpawn, hit)) continue;
        if (!hit.gameObject || hit.gameObject->CompareTag("Player") || hit.gameObject->CompareTag("Bot")) continue;
        survivors.push_back(&w);
    }
    if (survivors.empty()) return nullptr;
    return survivors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(survivors.size())))];
}

void TrafficController::Update() {
    if (CarController* cc = carController.Get()) {
        if (Transform* t = cc->CurrentCarTransform()) _posPlayer = t->Position();
    }
    for (const auto& b : _botList) {
        if (!b) continue;
        GameObject& go = b->GetGameObject();
        // Placing ends at 200 and hiding starts beyond 300 by default, so a car just placed is not
        // hidden at once.
        if (go.ActiveSelf() && glm::distance(go.GetTransform().Position(), _posPlayer) > _rangeHide) go.SetActive(false);
    }
}

void TrafficController::OnDestroy() { StopRoutine(_spawnRoutine); }

}  // namespace game
