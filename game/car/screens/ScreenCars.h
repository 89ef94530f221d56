#pragma once
// The car screen beside the menu's bottom bar: pages through the garage's cars. For the shown
// car it gives its name, its money multiplier and its figures against the first car (not for
// the first car itself); for an owned car its paint colours, for a car for sale its price and
// the buy button, for a car of the daily rewards a note saying so. Paging: the arrow buttons,
// the page dots, the left and right arrow keys, the D-pad, the shoulder buttons and the left
// stick (while the focus is not on a paint colour or on another screen's button). Closing it
// brings the profile's selected car back to the stand.

#include <memory>
#include <string>
#include <vector>

#include "game/core/Types.h"
#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class CanvasGroup;
class Label;
class EventSystem;
class Selectable;
}  // namespace ui

namespace game {

class CarParametersPanel;
class ColorButton;
class GarageController;
class ShopCarController;
class VUIAnimator;
struct CarsConfig;

class ScreenCars : public GUIScreen {
public:
    static ScreenCars* Build(Transform& parent, std::shared_ptr<const CarsConfig> carsConfig);

    void Awake() override;
    void Show() override;
    void Hide() override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;
    void LateUpdate() override;
    // Escape closes the panel and gives the bottom bar its selection back.
    void BackButton() override;

    void SetCurrentPage(int index);
    void NextCar();
    void LastCar();
    void ShowPage();
    void ShowInformationCar();
    void UpdateColor();
    void UpdateComparativeCarParameters();
    void UpdateMoneyMultiplier();
    // The purchase of the shown car: spends its price, unlocks, selects and saves it; a short
    // purse spends nothing and opens the add-money popup.
    void BuyCar();
    // All nine cars owned: UnlockAllCar and BuyCar +1; the sixth owned: BuyExpensiveCar +1.
    void CheckUnlockCar();

    // Shown, and neither a popup nor a pushed screen above it: its keys are its own.
    bool HasInputFocus() const;
    int CurrentPage() const { return _currentPage; }
    int CountPage() const { return _countPage; }
    TypeCarEnum CurrentCar() const { return _currentCar; }

    // Designer fields.
    std::shared_ptr<const CarsConfig> carsConfig;
    Ref<ui::Button> _nextCarButton;
    Ref<ui::Button> _lastCarButton;
    Ref<ui::Button> _buyCarButton;
    std::vector<Ref<ui::Button>> _dotButtonList;
    std::vector<Ref<ColorButton>> _colorButtons;
    Ref<ui::Label> _costBuyCarText;
    Ref<VUIAnimator> _colorPanelAnimator;
    Ref<VUIAnimator> _pointAnimator;
    Ref<VUIAnimator> _infoAnimator;
    Ref<ui::CanvasGroup> _buyButtonCanvasGroup;
    Ref<CarParametersPanel> _carParametersPanel;
    Ref<GameObject> dailyRewardPanel;
    Ref<GameObject> _buyPanel;
    Ref<ui::Label> _carNameText;
    Ref<ui::Label> _pageText;
    Ref<ui::Label> _statusText;
    Ref<ui::Label> _compareTitle;
    std::string _buttonClickAudioClip = "click";
    std::string _buttonBuyAudioClip = "buy";

private:
    GarageController* Garage() const;
    ShopCarController* Shop() const;
    bool IsPagingControl(const ui::Selectable* s) const;
    int PagingInput();
    void SetTitleShown(bool shown);
    void FocusAfterChange();

    int _countPage = 0;
    int _currentPage = 0;
    TypeCarEnum _currentCar = TypeCarEnum::Car1;
    bool _wired = false;
    Ref<ui::Selectable> _focusBefore;  // the focus at the end of the last frame
    int _stickDirection = 0;
};

}  // namespace game
