/*
 * The callback given to StartTask leads back into FinishMission, so each end of the task selects
 * and starts it again, whatever its result.
 */
#include "game/missions/MissionFreeRide.h"

#include "game/missions/Task.h"

namespace game {

void MissionFreeRide::FinishMission(bool, int) {
    SetCurrentTask();
    if (Task* task = CurrentTask()) {
        task->StartTask([this](bool success, int rank) { FinishMission(success, rank); }, this);
    }
}

}  // namespace game
