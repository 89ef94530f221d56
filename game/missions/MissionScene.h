#pragma once
// The mission objects of a location scene, made from its city file: the free-ride mission and
// one time attack per career mission, each a template the mission controller instantiates when
// the mission starts. A career template holds its checkpoint tasks, their zones (trigger boxes
// with a checkpoint look and a finish look) and the mission's spawn point.

#include <memory>

#include "game/missions/MissionsCityConfig.h"

namespace game {

struct LocationData;

// Checkpoint trigger box: across, up, along (metres); roads are up to 14 m wide.
inline constexpr float kCheckpointZoneSize = 16.0f;
inline constexpr float kCheckpointZoneHeight = 6.0f;

// `city` as the scene is built from it, that is after MirrorLocationX: the templates keep its
// positions as they are.
std::shared_ptr<const MissionsCityConfig> BuildMissionsCityConfig(const LocationData& city);

}  // namespace game
