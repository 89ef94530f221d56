/*
 * Finds a destination the road graph can reach and turns it into the mission's route. Each attempt
 * asks the city for a destination, moves the finish zone onto it and requests a path from the
 * start through the helpers to that zone. The first path found fixes the goal object and fills the
 * circuit; otherwise the mission is told why and the result is false. Once the goal is armed, the
 * player's tracker receives an action that ends the task as failed.
 */
#include "game/missions/TaskRandomPoint.h"

#include <algorithm>

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/RaceFinishZone.h"
#include "game/navigation/NavigationController.h"

namespace game {

bool TaskRandomPoint::GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                                  const std::vector<Ref<GameObject>>& helpersPathList) {
    // Cleared before any early return, so a failed call does not leave the goal of a previous
    // route behind.
    _objectFinish = nullptr;
    _objectFinishOwner = nullptr;
    ZarvicGame* root = ZarvicGame::Instance();
    CityController* city = root->GetCityController();
    if (!raceFinish) {
        Unavailable("task " + GetGameObject().Name() + " has no finish zone");
        return false;
    }
    NavigationController* nav = root->GetNavigationController();
    // A destination the road graph cannot reach is replaced by another one; only a city where
    // none can be reached ends the ride.
    std::vector<const GameObject*> tried;
    for (int attempt = 0; attempt < kDestinationAttempts; ++attempt) {
        GameObject* end = city ? city->GetEndPoint(startPoint) : nullptr;
        if (!end) break;
        // A repeated destination still uses up an attempt, so fewer than 16 different ones may be
        // tried.
        if (std::find(tried.begin(), tried.end(), end) != tried.end()) continue;
        tried.push_back(end);
        // The zone must move before the path is requested, because its own object is the last stop
        // in the list.
        raceFinish->GetTransform().SetPosition(end->GetTransform().Position());
        std::vector<GameObject*> list{&startPoint.GetGameObject()};
        for (const Ref<GameObject>& h : helpersPathList) {
            if (GameObject* go = h.Get()) list.push_back(go);
        }
        list.push_back(&raceFinish->GetGameObject());
        const auto path = nav ? nav->GetPath(list, true) : std::nullopt;
        if (!path) {
            Log::Warning("Destination " + end->Name() + " of task " + GetGameObject().Name() +
                         " cannot be reached over the road graph; another one is chosen");
            continue;
        }
        _objectFinish = FindFinish(*end, _objectFinishOwner);
        InitCircuit(*path, true, startPoint);
        return true;
    }
    // An empty list means that no destination was offered at all, as opposed to offered and
    // unreachable.
    if (tried.empty()) {
        Unavailable("the city offers no destination for task " + GetGameObject().Name());
    } else {
        Unavailable("no destination of task " + GetGameObject().Name() + " can be reached over the road graph");
    }
    return false;
}

void TaskRandomPoint::AfterGoalArmed() {
    CarController* cars = ZarvicGame::Instance()->GetCarController();
    auto* tracker = cars ? dynamic_cast<ProgressTracker*>(cars->CurrentCarProgressTracker()) : nullptr;
    if (!tracker) return;
    tracker->InitResetPath([self = Ref<Task>(this)] {
        // The restart hands the tracker a new action in place of this running one.
        const Ref<Task> task = self;
        if (Task* t = task.Get()) t->FinishTask(false, 1);
    });
}

}  // namespace game
