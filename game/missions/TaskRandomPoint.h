#pragma once
// A free-ride task: the goal is a pickup (or a fuel station) the city chooses away from the
// start; a car that stays off the route for long asks for a fresh one.

#include "game/missions/Task.h"

namespace game {

class TaskRandomPoint : public PointTask {
public:
    // Destinations asked of the city before the ride gives up (each one it cannot reach is
    // replaced by another).
    static constexpr int kDestinationAttempts = 16;

    bool GetPathRace(Transform& startPoint, RaceFinishZone* raceFinish,
                     const std::vector<Ref<GameObject>>& helpersPathList) override;

protected:
    // One spawn point is not enough to anchor on: the city's start point is taken.
    std::size_t OwnAnchorMinimum() const override { return 2; }
    void AfterGoalArmed() override;
};

}  // namespace game
