#pragma once
// The menu's garage: which car is chosen for the next drive. Choosing a car the player owns
// makes it the profile's selected car and hands its parameters to the game state manager, which
// the location's car controller then places; choosing one still for sale only marks it locked.
// The row of show models and its slide come with the garage screens.

#include <functional>
#include <memory>
#include <vector>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"
#include "game/core/Types.h"

namespace game {

class GarageController : public Component {
public:
    // One car of the garage's row, in page order.
    struct ModelCarInfo {
        TypeCarEnum _typeCar = TypeCarEnum::Car1;
        TypeCarEnum TypeCar() const { return _typeCar; }
    };

    // Stores the catalogue and chooses the profile's selected car.
    void Init(std::shared_ptr<const CarsConfig> carsConfig);
    void ChooseCar(TypeCarEnum typeCar);
    // An owned chosen car becomes the selected one (saved at once) and the current car of the
    // game state manager; otherwise the chosen car is marked locked and nothing else changes.
    void SetCurrentCar();
    void ShowCar(TypeCarEnum car);

    // The first catalogue entry of the car, or none.
    std::shared_ptr<const CarMainParameters> GetCarMainParameters(TypeCarEnum typeCar) const;
    // Index of the car's entry in the row, -1 when it has none.
    int GetIndexByCar(TypeCarEnum car) const;

    bool IsLockCar() const { return _isLockCar; }
    TypeCarEnum CurrentTypeCar() const { return _chooseCar; }

    // Told of every car shown, with whether it is locked.
    std::function<void(TypeCarEnum, bool isLock)> OnChooseCarAction;
    std::vector<ModelCarInfo> _modelCarInfos;

private:
    std::shared_ptr<const CarsConfig> _carsConfig;
    TypeCarEnum _chooseCar = TypeCarEnum::Car1;
    bool _isLockCar = false;
    int _currentIndex = -1;
};

}  // namespace game
