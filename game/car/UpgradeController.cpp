/*
 * Finds the paint record for a car and applies it to a show model. The colour comes from the shop
 * controller's lookup, and ColorOfCar replaces a colour without a record before SetCurrentColorCar
 * paints.
 */
#include "game/car/UpgradeController.h"

#include "game/car/CarView.h"
#include "game/car/ShopCarController.h"
#include "game/core/MainMenuGame.h"

namespace game {

const ColorCarData* UpgradeController::GetColorCarData(TypeColorEnum colorType) const {
    return colorConfig ? colorConfig->Find(colorType) : nullptr;
}

void UpgradeController::SetCurrentColorCar(TypeCarEnum chooseCarType, ModelCar* chooseCarModel) {
    if (!chooseCarModel) return;
    // With no record at all the model keeps the paint it has.
    if (const ColorCarData* color = ColorOfCar(chooseCarType)) chooseCarModel->SetColor(color->Color());
}

const ColorCarData* UpgradeController::ColorOfCar(TypeCarEnum car) {
    const ShopCarController* shop = Shop();
    const CarInformation* info = shop ? shop->GetCarInformation(car) : nullptr;
    // A car neither owned nor in the shop has no colour to look up, so it is left unpainted
    // without a report.
    if (!info) return nullptr;
    if (const ColorCarData* color = GetColorCarData(info->TypeColor())) return color;
    // A colour the record lacks: the car's first offered colour that has one, else the first.
    const ColorCarData* fallback = nullptr;
    if (const CarShopInformation* entry = shop->GetCarShopInformation(car)) {
        for (TypeColorEnum offered : entry->SupportColor()) {
            // The assignment is intended: the loop stops at the first offered colour with a record
            // and leaves null when none has one.
            if ((fallback = GetColorCarData(offered))) break;
        }
    }
    if (!fallback && colorConfig && !colorConfig->ColorCarData().empty()) fallback = &colorConfig->ColorCarData().front();
    const std::string name = std::string(EnumName(info->TypeColor()));
    // Keyed by car and colour, so repainting stays silent while another missing colour of the same
    // car is still reported.
    if (_reported.insert(std::string(EnumName(car)) + ":" + name).second) {
        Log::Error("The colour " + name + " of " + std::string(EnumName(car)) + " has no colour record; it is shown in " +
                   (fallback ? std::string(EnumName(fallback->ColorType())) : std::string("its default paint")) +
                   " and the profile is left as it is");
    }
    return fallback;
}

ShopCarController* UpgradeController::Shop() const {
    if (ShopCarController* shop = shopCarController.Get()) return shop;
    return MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetShopCarController() : nullptr;
}

}  // namespace game
