#pragma once
// A paint swatch of the car screen for one colour record, acting on the profile's selected
// car: an owned colour is chosen at once; a colour for money is bought (or, when the purse is
// short, the add-money popup opens); a daily-reward colour not yet granted does nothing. It
// shows the colour, whether it is owned, its price or reward day, and whether the car wears it.

#include <functional>
#include <optional>
#include <string>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace game {

class ColorButton : public Component {
public:
    // One swatch (kSize wide, kSize + 44 high in canvas units) under `parent`.
    static constexpr float kSize = 96.0f;
    static ColorButton* Build(Transform& parent, const std::string& name);

    void Awake() override;
    // Shows the record; `updateColor` runs after every choice (the screen refreshes).
    void Init(const ColorCarData& curColorCarData, std::function<void()> updateColor);
    void UpdateInfo();
    void SelectColor();

    bool IsBought() const { return _isBought; }
    const std::optional<ColorCarData>& CurColorCarData() const { return _curColorCarData; }

    Ref<ui::Button> _selectButton;
    Ref<ui::Image> _colorImage;
    Ref<GameObject> _lockPanel;
    Ref<GameObject> _unlockPanel;
    Ref<GameObject> _selectPanel;
    Ref<ui::Label> _costText;
    Ref<ui::Label> _dailyRewardValue;
    Ref<GameObject> _pricePanel;
    Ref<GameObject> _dailyRewardPanel;
    std::string _buttonClickAudioClip = "click";
    std::string _buttonBuyAudioClip = "buy";

private:
    void Wire();

    std::function<void()> _updateColorAction;
    std::optional<ColorCarData> _curColorCarData;
    bool _isBought = false;
    bool _wired = false;
};

}  // namespace game
