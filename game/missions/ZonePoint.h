#pragma once
// The trigger volume of one checkpoint look: the player's car entering it finishes the owner.

#include "game/core/Engine.h"

namespace game {

class RaceCheckPointZone;

class ZonePoint : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    void Init(RaceCheckPointZone* owner);
    void OnTriggerEnter(Component& other) override;

    Ref<RaceCheckPointZone> _raceCheckPointZone;
};

}  // namespace game
