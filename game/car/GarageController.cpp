#include "game/car/GarageController.h"

#include <string>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"

namespace game {

void GarageController::Init(std::shared_ptr<const CarsConfig> carsConfig) {
    _carsConfig = std::move(carsConfig);
    _currentIndex = -1;
    ChooseCar(DataManager::Instance()->PlayerData().SelectCar);
}

void GarageController::ChooseCar(TypeCarEnum typeCar) {
    _chooseCar = typeCar;
    SetCurrentCar();
    ShowCar(typeCar);
}

void GarageController::SetCurrentCar() {
    DataManager* profile = DataManager::Instance();
    if (!profile->IsUnlockCar(_chooseCar)) {
        _isLockCar = true;
        return;
    }
    _isLockCar = false;
    profile->SetCurrentCar(_chooseCar, true);
    // Without an entry the game state manager keeps what it has; the location's car controller
    // then falls back on its own catalogue.
    if (auto parameters = GetCarMainParameters(_chooseCar)) {
        GameManager::Instance()->SetCurrentCar(std::move(parameters));
    } else {
        Log::Error("The car catalogue has no entry for " + std::string(EnumName(_chooseCar)) +
                   "; the current car stays as it was");
    }
}

void GarageController::ShowCar(TypeCarEnum car) {
    // The row of show models will slide to this index.
    _currentIndex = GetIndexByCar(car);
    if (OnChooseCarAction) OnChooseCarAction(car, _isLockCar);
}

std::shared_ptr<const CarMainParameters> GarageController::GetCarMainParameters(TypeCarEnum typeCar) const {
    return _carsConfig ? _carsConfig->Find(typeCar) : nullptr;
}

int GarageController::GetIndexByCar(TypeCarEnum car) const {
    for (std::size_t i = 0; i < _modelCarInfos.size(); ++i) {
        if (_modelCarInfos[i]._typeCar == car) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace game
