#pragma once
// Marks the object a task's route ends at.

#include "game/core/Engine.h"

namespace game {

class RaceFinishZone : public Component {};

}  // namespace game
