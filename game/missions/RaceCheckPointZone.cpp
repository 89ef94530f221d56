/*
 * Shows one of two trigger looks for a goal and holds a one-shot arrival action: Init picks the
 * look and hands this zone to both ZonePoints, InitFinish arms the action, Finished spends it.
 */
#include "game/missions/RaceCheckPointZone.h"

#include "game/missions/ZonePoint.h"

namespace game {

void RaceCheckPointZone::Init(bool isEndZoneMission) {
    ZonePoint* finish = _zoneFinishTransform.Get();
    ZonePoint* checkpoint = _zoneCheckPointTransform.Get();
    if (!finish || !checkpoint) {
        Log::Error("Checkpoint zone " + GetGameObject().Name() +
                   " needs both looks (_zoneFinishTransform and _zoneCheckPointTransform) set");
    }
    // Each look is handled alone, so a zone with one look missing still sets up the other.
    if (finish) {
        finish->GetGameObject().SetActive(isEndZoneMission);
        finish->Init(this);
    }
    if (checkpoint) {
        checkpoint->GetGameObject().SetActive(!isEndZoneMission);
        checkpoint->Init(this);
    }
}

void RaceCheckPointZone::InitFinish(std::function<void()> onFinishAction) { _onFinishAction = std::move(onFinishAction); }

void RaceCheckPointZone::Finished() {
    // Cleared before the call: the action may start the next task, which arms it again.
    auto action = std::move(_onFinishAction);
    _onFinishAction = nullptr;
    if (action) action();
}

}  // namespace game
