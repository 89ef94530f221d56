#pragma once
// Designer-bound actions run when the mission starts and when it finishes.

#include <functional>
#include <vector>

#include "game/missions/Mission.h"

namespace game {

class MissionEvents : public Component, public IMissionPreparing {
public:
    void StartMission() override;
    void FinishMission() override;

    std::vector<std::function<void()>> _startEvents;
    std::vector<std::function<void()>> _finishEvents;
};

}  // namespace game
