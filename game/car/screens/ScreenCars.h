#pragma once
// The car screen beside the menu's bottom bar. For now it presents the car the player drives:
// its name and its figures. Paging through the catalogue, buying cars and paint join it with
// the garage.

#include <memory>

#include "game/gui/GUIScreen.h"

namespace ui {
class Label;
}

namespace game {

struct CarsConfig;

class ScreenCars : public GUIScreen {
public:
    static ScreenCars* Build(Transform& parent, std::shared_ptr<const CarsConfig> carsConfig);

    void Show() override;
    void BackButton() override;
    // Fills the panel from the profile's selected car.
    void UpdateView();

    std::shared_ptr<const CarsConfig> carsConfig;
    Ref<ui::Label> _nameText;
    Ref<ui::Label> _speedText;
    Ref<ui::Label> _powerText;
    Ref<ui::Label> _multiplierText;
};

}  // namespace game
