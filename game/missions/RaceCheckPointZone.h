#pragma once
// A checkpoint goal: two looks (finish line for a mission's last task, checkpoint otherwise),
// each a ZonePoint trigger; the first arrival of the player calls the armed action once.

#include <functional>

#include "game/core/Interfaces.h"
#include "game/missions/RaceFinishZone.h"

namespace game {

class ZonePoint;

class RaceCheckPointZone : public RaceFinishZone, public IFinish {
public:
    // Shows the finish look when this is the mission's last task, else the checkpoint look.
    void Init(bool isEndZoneMission);
    // Replaces any earlier action.
    void InitFinish(std::function<void()> onFinishAction) override;
    // Runs the armed action, if any, and disarms it.
    void Finished();

    Ref<ZonePoint> _zoneFinishTransform;
    Ref<ZonePoint> _zoneCheckPointTransform;

private:
    std::function<void()> _onFinishAction;
};

}  // namespace game
