#pragma once
// The templates of the city pickups: what each looks like and the trigger that collects it.

#include "platform/engine/Template.h"

namespace game {

struct PickupTemplates {
    engine::TemplatePtr coin;
    engine::TemplatePtr parking;
    engine::TemplatePtr nitro;
    engine::TemplatePtr station;
};

PickupTemplates MakePickupTemplates();

// Turns its object slowly about the vertical axis and bobs it (coins, bottles).
class Spinner;

}  // namespace game
