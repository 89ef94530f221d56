/*
 * Runs the actions of each list in order and skips empty ones, because calling an empty
 * std::function throws.
 */
#include "game/missions/MissionEvents.h"

namespace game {

void MissionEvents::StartMission() {
    for (const auto& e : _startEvents) {
        if (e) e();
    }
}

void MissionEvents::FinishMission() {
    for (const auto& e : _finishEvents) {
        if (e) e();
    }
}

}  // namespace game
