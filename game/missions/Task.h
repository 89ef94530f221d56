#pragma once
// One leg of a mission: where the car starts, which goal it must reach and in what time. The
// task builds its route over the road graph into the mission's waypoint circuit and reports
// when the goal is reached. TaskTimePoint (a checkpoint) and TaskRandomPoint (a city pickup)
// are the kinds missions use.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/Interfaces.h"
#include "game/core/Types.h"

namespace game {

class Mission;
class RaceFinishZone;

// Components among a task's children that react to its start and end.
class ITaskExtension {
public:
    virtual ~ITaskExtension() = default;
    virtual void StartTask() = 0;
    virtual void FinishTask() = 0;
};

class Task : public Component {
public:
    using FinishCallback = std::function<void(bool isSuccess, int rank)>;

    // Creation hook: gathers the task's ITaskExtension components.
    void Awake() override;
    void StartTask(FinishCallback onFinishTask, Mission* mission);
    void BaseStartTask();
    void FinishTask(bool isSuccess, int rank);
    void BaseFinishTask();

    // Builds the route start, helpers, goal into the mission's circuit; false when it cannot
    // (the reason has been reported to the mission).
    virtual bool GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                             const std::vector<Ref<GameObject>>& helpersPathList);

    Transform* StartPoint() const { return _startPoint.Get() ? &_startPoint->GetTransform() : nullptr; }
    bool RaceFinished() const { return _raceFinished; }
    TypeRaceEnum TypeRace() const { return _typeRace; }
    float TimeTask() const { return _timeTask; }
    Mission* GetMission() const { return _mission.Get(); }

    // Designer fields.
    Ref<RaceFinishZone> _finishZone;
    std::vector<Ref<GameObject>> _helpersPathList;
    TypeRaceEnum _typeRace = TypeRaceEnum::TimeAttack;
    std::vector<Ref<GameObject>> _spawnPoints;
    float _timeTask = 0.0f;

protected:
    virtual void OnStart();
    virtual void OnFinish() {}

    // Reports to the owning mission that this task cannot start.
    void Unavailable(const std::string& reason) const;
    // The first IFinish on the object or its active children, as a live handle.
    static IFinish* FindFinish(GameObject& object, Ref<Component>& owner);
    // Hands `path` to the mission's circuit and turns `startPoint` along the route.
    void InitCircuit(const std::vector<GameObject*>& path, bool isSprint, Transform& startPoint) const;

    FinishCallback _onFinishTask;
    std::vector<ITaskExtension*> _taskPreparing;
    Ref<Mission> _mission;
    Ref<GameObject> _startPoint;
    bool _raceFinished = false;
};

// What the two point kinds share: a start helper that follows the car, a goal armed on each
// start, and the spawn of the player's car on the first task of a mission.
class PointTask : public Task {
public:
    // A collider within 1 unit of `position` lifts the spawn by 1 unit.
    static glm::vec3 FindSpawnPoint(const glm::vec3& position);
    IFinish* ObjectFinish() const { return _objectFinishOwner ? _objectFinish : nullptr; }

protected:
    void OnStart() override;
    // Spawn points needed before the task anchors on its own last one (else the city start).
    virtual std::size_t OwnAnchorMinimum() const = 0;
    // After the goal is armed; the random point hooks the tracker's new-route request here.
    virtual void AfterGoalArmed() {}

    IFinish* _objectFinish = nullptr;
    Ref<Component> _objectFinishOwner;
    Ref<GameObject> _helperStartGameObject;

private:
    bool AnchorFirstStart(glm::vec3& anchor);
    void SpawnPlayerCar(Transform& start);
};

}  // namespace game
