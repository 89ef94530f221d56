/*
 * Starts a checkpoint task and routes it from the start through the live helpers to the finish
 * zone's own position. Unlike a task with a choice of destinations, it makes one path request, and
 * a failure is reported to the mission at once.
 */
#include "game/missions/TaskTimePoint.h"

#include "game/core/ZarvicGame.h"
#include "game/missions/Mission.h"
#include "game/missions/RaceCheckPointZone.h"
#include "game/navigation/NavigationController.h"

namespace game {

void TaskTimePoint::StartTask(FinishCallback onFinishTask, Mission* mission, bool isEndMission) {
    _onFinishTask = std::move(onFinishTask);
    _mission = mission;
    // The callback and mission are stored first, so they are already in place while the base start
    // runs.
    BaseStartTask();
    // The task has started by now; a zone of another type only loses its Init call and logs an
    // error.
    if (auto* zone = dynamic_cast<RaceCheckPointZone*>(_finishZone.Get())) {
        zone->Init(isEndMission);
    } else {
        Log::Error("Checkpoint task " + GetGameObject().Name() + " needs a RaceCheckPointZone as its _finishZone");
    }
}

bool TaskTimePoint::GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                                const std::vector<Ref<GameObject>>& helpersPathList) {
    _objectFinish = nullptr;
    _objectFinishOwner = nullptr;
    if (!raceFinish) {
        Unavailable("checkpoint task " + GetGameObject().Name() + " has no finish zone");
        return false;
    }
    _objectFinish = FindFinish(raceFinish->GetGameObject(), _objectFinishOwner);
    std::vector<GameObject*> list{&startPoint.GetGameObject()};
    // Helpers whose handle is empty are left out, and the rest keep their order.
    for (const Ref<GameObject>& h : helpersPathList) {
        if (GameObject* go = h.Get()) list.push_back(go);
    }
    list.push_back(&raceFinish->GetGameObject());
    NavigationController* nav = ZarvicGame::Instance()->GetNavigationController();
    const auto path = nav ? nav->GetPath(list, true) : std::nullopt;
    if (!path) {
        Unavailable("checkpoint " + raceFinish->GetGameObject().Name() + " of task " + GetGameObject().Name() +
                    " cannot be reached over the road graph");
        return false;
    }
    InitCircuit(*path, true, startPoint);
    return true;
}

}  // namespace game
