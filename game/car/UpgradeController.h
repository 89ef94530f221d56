#pragma once
// The paint colours of the menu's garage: the colour records and the painting of a show model
// in the colour its car has (the owned car's chosen colour, or the one a car for sale comes in).

#include <memory>
#include <set>
#include <string>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"

namespace game {

class ModelCar;
class ShopCarController;

class UpgradeController : public Component {
public:
    // Stores the record; the menu root may also set `colorConfig` directly.
    void Init(std::shared_ptr<const ColorConfig> config) { colorConfig = std::move(config); }

    // The colour's first record, or none.
    const ColorCarData* GetColorCarData(TypeColorEnum colorType) const;
    // Paints the model in the car's colour. A colour without a record is reported once by
    // name and the car's first offered colour (else the first record) is used; nothing is
    // written to the profile.
    void SetCurrentColorCar(TypeCarEnum chooseCarType, ModelCar* chooseCarModel);
    // The record the car is painted with, after that fallback; none without any record.
    const ColorCarData* ColorOfCar(TypeCarEnum car);

    std::shared_ptr<const ColorConfig> colorConfig;
    // The menu root's unless set.
    Ref<ShopCarController> shopCarController;

private:
    ShopCarController* Shop() const;
    std::set<std::string> _reported;
};

}  // namespace game
