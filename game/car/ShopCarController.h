#pragma once
// The car shop of the menu: its entries (price, unlock kind, the colour a new car comes with,
// the colours offered) and the unlocking of a car, bought or granted by the daily rewards.

#include <memory>
#include <string>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"

namespace game {

class ShopCarController : public Component {
public:
    // Stores the record; the menu root may also set `carsConfig` directly.
    void Init(std::shared_ptr<const CarShopConfig> config) { carsConfig = std::move(config); }

    // The car's first shop entry, or none.
    const CarShopInformation* GetCarShopInformation(TypeCarEnum typeCar) const;
    // Its price; 0 for a car the shop lacks.
    int GetCostCar(TypeCarEnum typeCar) const;
    // The profile's record of the car when it is owned (its colour is the chosen one), else the
    // shop entry (the colour a new car comes with); none when neither exists.
    const CarInformation* GetCarInformation(TypeCarEnum typeCar) const;
    // Adds the car to the profile (saved at once; nothing for a car already owned) and counts
    // it for the daily quests.
    void UnlockCar(TypeCarEnum currentCar);

    std::shared_ptr<const CarShopConfig> carsConfig;
};

}  // namespace game
