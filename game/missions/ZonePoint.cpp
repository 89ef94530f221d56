/*
 * Passes a Player-tagged object's entry on to the checkpoint zone that owns this trigger, if that
 * zone still exists.
 */
#include "game/missions/ZonePoint.h"

#include "game/missions/RaceCheckPointZone.h"

namespace game {

void ZonePoint::Init(RaceCheckPointZone* owner) { _raceCheckPointZone = owner; }

void ZonePoint::OnTriggerEnter(Component& other) {
    if (!other.GetGameObject().CompareTag(kPlayerTag)) return;
    if (RaceCheckPointZone* owner = _raceCheckPointZone.Get()) owner->Finished();
}

}  // namespace game
