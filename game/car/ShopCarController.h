#pragma once
// The car shop of the menu: its entries (price, unlock kind, the colour a new car comes with).
// The menu root hands it the shop record; selling cars comes with the car screen.

#include <memory>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"

namespace game {

class ShopCarController : public Component {
public:
    // Stores the record; the menu root may also set `carsConfig` directly.
    void Init(std::shared_ptr<const CarShopConfig> config) { carsConfig = std::move(config); }

    std::shared_ptr<const CarShopConfig> carsConfig;
};

}  // namespace game
