#pragma once
// The paint colours of the menu's garage. The menu root hands it the colour record; painting the
// show models and selling colours come with the garage and the car screen.

#include <memory>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"

namespace game {

class UpgradeController : public Component {
public:
    // Stores the record; the menu root may also set `colorConfig` directly.
    void Init(std::shared_ptr<const ColorConfig> config) { colorConfig = std::move(config); }

    std::shared_ptr<const ColorConfig> colorConfig;
};

}  // namespace game
