#pragma once
// The mission objects of one location scene: the free-ride mission and the career missions,
// index i being the mission whose _idMission is i.

#include <vector>

#include "platform/engine/Template.h"

namespace game {

struct MissionsCityConfig {
    engine::TemplatePtr _freeRideMission;
    std::vector<engine::TemplatePtr> _missions;
};

}  // namespace game
