#pragma once
// Drives the player's car by itself along the current route, aiming at the progress
// tracker's look-ahead target and slowing for corners; backs out when stuck. It feeds the
// same on-screen controls a player would touch, so the car behaves as under a player's hands.
// Used by the flow tests, the benchmarks and the demo mode.

#include <glm/glm.hpp>

#include "game/core/Engine.h"

namespace game {

class CarController;

class Autopilot : public Component {
public:
    Ref<CarController> carController;
    float cruiseSpeedKmh = 75.0f;   // on straights
    float cornerSpeedKmh = 28.0f;   // through a right angle
    bool useNitro = false;
    // A demo drives on and on: it tops the tank up before it runs dry, as a player would
    // at a station, instead of stopping at the refill offer.
    bool keepFuelled = false;

    void Update() override;
    void OnDisable() override;

    int StuckEscapes() const { return _escapes; }

private:
    float _stuckTime = 0.0f;
    float _reverseTime = 0.0f;
    float _avoidTime = 0.0f;
    int _escapes = 0;
};

}  // namespace game
