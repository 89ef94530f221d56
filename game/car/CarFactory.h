#pragma once
// Turns the catalogue's cars into car templates: the vehicle rig from the handling and body
// entries, with the game's car view, paint, fuel, nitro, race record and map icon.

#include <memory>

#include "game/car/CarCatalogue.h"
#include "platform/vehicle/CarSpec.h"

namespace game {

// The vehicle package's tuning for a catalogue entry.
vehicle::CarSpec SpecOf(const CarMainParameters& car);

// Gives every car of the catalogue its template (also registered by the car's template name).
void MakeCarTemplates(CarsConfig& cars, int carLayer);

}  // namespace game
