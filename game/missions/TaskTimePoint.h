#pragma once
// A checkpoint task: the goal is the task's checkpoint zone, reached over the shortest road
// route; the time-attack mission chains them.

#include "game/missions/Task.h"

namespace game {

class TaskTimePoint : public PointTask {
public:
    // Starts the task and shows the finish look when it is the mission's last.
    using Task::StartTask;
    void StartTask(FinishCallback onFinishTask, Mission* mission, bool isEndMission);
    bool GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                     const std::vector<Ref<GameObject>>& helpersPathList) override;

protected:
    std::size_t OwnAnchorMinimum() const override { return 1; }
};

}  // namespace game
