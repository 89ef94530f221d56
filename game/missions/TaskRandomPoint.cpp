#include "game/missions/TaskRandomPoint.h"

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/RaceFinishZone.h"
#include "game/navigation/NavigationController.h"

namespace game {

bool TaskRandomPoint::GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                                  const std::vector<Ref<GameObject>>& helpersPathList) {
    _objectFinish = nullptr;
    _objectFinishOwner = nullptr;
    ZarvicGame* root = ZarvicGame::Instance();
    CityController* city = root->GetCityController();
    GameObject* end = city ? city->GetEndPoint(startPoint) : nullptr;
    if (!end) {
        Unavailable("the city offers no destination for task " + GetGameObject().Name());
        return false;
    }
    if (!raceFinish) {
        Unavailable("task " + GetGameObject().Name() + " has no finish zone");
        return false;
    }
    _objectFinish = FindFinish(*end, _objectFinishOwner);
    raceFinish->GetTransform().SetPosition(end->GetTransform().Position());
    std::vector<GameObject*> list{&startPoint.GetGameObject()};
    for (const Ref<GameObject>& h : helpersPathList) {
        if (GameObject* go = h.Get()) list.push_back(go);
    }
    list.push_back(&raceFinish->GetGameObject());
    NavigationController* nav = root->GetNavigationController();
    const auto path = nav ? nav->GetPath(list, true) : std::nullopt;
    if (!path) {
        Unavailable("destination " + end->Name() + " of task " + GetGameObject().Name() +
                    " cannot be reached over the road graph");
        return false;
    }
    InitCircuit(*path, true, startPoint);
    return true;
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
