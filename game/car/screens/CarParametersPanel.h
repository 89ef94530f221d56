#pragma once
// The car screen's comparison of the shown car with the first car: one row per figure (speed,
// acceleration, power) with its signed percentage and a bar, and the money multiplier.

#include <string>
#include <vector>

#include "game/car/GarageController.h"
#include "game/core/Engine.h"

namespace ui {
class Label;
class RectTransform;
}  // namespace ui

namespace game {

// One figure: "+12%" and a bar that sets the car against the best of the row, with a mark
// where the first car stands.
class CarParameter : public Component {
public:
    CarParameterType Type() const { return type; }
    // Text "{sign}{magnitude}%", the magnitude truncated toward zero; the bar follows.
    void UpdateView(float value);
    static std::string GetSign(float value) { return value < 0.0f ? "-" : "+"; }
    static std::string FormatValue(float value);
    // The figures the bar is drawn against: the first car's value and the row's largest.
    void SetRange(float baseValue, float maxValue);
    // The bar's filled share for a value (0..1).
    float BarShare(float value) const;

    CarParameterType type = CarParameterType::Speed;
    Ref<ui::Label> text;
    Ref<ui::RectTransform> bar;       // the fill, anchored on the left
    Ref<ui::RectTransform> baseMark;  // the first car's place

private:
    float _baseValue = 0.0f;
    float _maxValue = 100.0f;
};

class CarParametersPanel : public Component {
public:
    // The panel's rows under `parent` (600 x 330 canvas units); the multiplier label is placed
    // by the screen and handed over in `moneyMultiplier`.
    static CarParametersPanel* Build(Transform& parent);

    // Forwards to the first row of that figure; nothing without one.
    void UpdateView(CarParameterType parameterType, float value);
    void SetMoneyMultiplier(float moneyMultiplier);
    // The multiplier as the label shows it: the "money_multiplier" text with the number.
    static std::string FormatMultiplier(float moneyMultiplier);
    CarParameter* Find(CarParameterType parameterType) const;

    Ref<ui::Label> moneyMultiplier;
    std::vector<Ref<CarParameter>> parameters;
};

}  // namespace game
