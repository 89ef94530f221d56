#pragma once
// Free ride: the single task sends the car to a city pickup and starts again from wherever the
// car is whenever it ends, reached or abandoned. Nothing is reported; the mission never ends.

#include "game/missions/Mission.h"

namespace game {

class MissionFreeRide : public Mission {
public:
    void FinishMission(bool success, int rankPlayer) override;
};

}  // namespace game
