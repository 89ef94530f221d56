/*
 * Answers what a car costs and which record describes it, and unlocks cars. Lookups prefer the
 * profile's record to the shop's entry; an unlock takes its colour from the shop entry, writes the
 * profile and then tells the daily quests.
 */
#include "game/car/ShopCarController.h"

#include "game/core/DataManager.h"
#include "game/core/MainMenuGame.h"
#include "game/quests/DailyQuestManager.h"

namespace game {

const CarShopInformation* ShopCarController::GetCarShopInformation(TypeCarEnum typeCar) const {
    return carsConfig ? carsConfig->Find(typeCar) : nullptr;
}

int ShopCarController::GetCostCar(TypeCarEnum typeCar) const {
    const CarShopInformation* info = GetCarShopInformation(typeCar);
    // A car that costs 0 looks the same as a missing one; GetCarShopInformation tells them apart.
    return info ? info->Cost() : 0;
}

const CarInformation* ShopCarController::GetCarInformation(TypeCarEnum typeCar) const {
    // Read from the profile's list directly: looking a car up must not move the profile's
    // current car record, which the fuel system writes to.
    if (DataManager::IsAwake()) {
        for (const CarData& owned : DataManager::Instance()->PlayerData().CarData) {
            if (owned.TypeCar() == typeCar) return &owned;
        }
    }
    return GetCarShopInformation(typeCar);
}

void ShopCarController::UnlockCar(TypeCarEnum currentCar) {
    const CarShopInformation* info = GetCarShopInformation(currentCar);
    // The entry supplies the new car's colour, so without it neither the profile nor the quests
    // are touched.
    if (!info) {
        Log::Error("The car shop has no entry for " + std::string(EnumName(currentCar)) + "; it cannot be unlocked");
        return;
    }
    DataManager::Instance()->UnlockCar(currentCar, info->TypeColor(), true);
    DailyQuestManager* quests = MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetDailyQuestManager() : nullptr;
    // Outside the menu there is no quest manager, and the unlock goes uncounted.
    if (quests) quests->HandleQuestEvent(DailyQuestType::UnlockCar, 1);
}

}  // namespace game
