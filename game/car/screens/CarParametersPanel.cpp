/*
 * Builds and updates the panel that compares a car with the first one: a row each for speed,
 * acceleration and power, with a signed percentage, a bar and a mark for the first car. Build
 * creates the widgets and hands them to a CarParameter on each row. SetRange then fixes the scale
 * and places the mark, and UpdateView fills in the value on that scale, so the range has to be set
 * first.
 */
#include "game/car/screens/CarParametersPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

std::string CarParameter::FormatValue(float value) {
    // Figures meant to be whole (7 %) may come out a hair below in single precision.
    const int magnitude = static_cast<int>(std::fabs(value) + 1e-3f);
    std::string text = GetSign(value);
    text += std::to_string(magnitude);
    text += '%';
    return text;
}

void CarParameter::SetRange(float baseValue, float maxValue) {
    _baseValue = baseValue;
    // The maximum is never below the base, so the mark cannot fall beyond the end of the bar.
    _maxValue = std::max(maxValue, baseValue);
    if (ui::RectTransform* mark = baseMark.Get()) {
        const float at = BarShare(_baseValue);
        // Both anchors share one x, so the mark moves along the track while its offsets keep it 4
        // units wide.
        mark->SetAnchors({at, 0.0f}, {at, 1.0f});
    }
}

// The share of the track a percentage fills, where the full length stands for 100 + _maxValue.
// With a maximum of 60, a value of 0 gives 100 / 160 = 0.625, -20 gives 0.5 and 60 gives 1. The
// lower limit of 0.03 keeps a sliver of the bar visible for very low values.
float CarParameter::BarShare(float value) const {
    const float top = 100.0f + _maxValue;
    // A maximum of -100 or less would make the division meaningless, so the bar is simply full.
    if (top <= 0.0f) return 1.0f;
    return std::clamp((100.0f + value) / top, 0.03f, 1.0f);
}

void CarParameter::UpdateView(float value) {
    screens::SetText(text, FormatValue(value));
    // Zero counts as positive and gets the green colour.
    if (ui::Label* label = text.Get()) label->SetColor(value < 0.0f ? ui::Rgb(0xFF8A7A) : ui::Rgb(0x7CE39B));
    // Only the right anchor moves. Build set the offsets to zero, so the fill's width is exactly
    // this share of the track.
    if (ui::RectTransform* fill = bar.Get()) fill->SetAnchors({0.0f, 0.0f}, {BarShare(value), 1.0f});
}

CarParametersPanel* CarParametersPanel::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("CarParametersPanel", &parent);
    auto* panel = go->AddComponent<CarParametersPanel>();
    struct Row {
        CarParameterType type;
        const char* key;
        const char* icon;
    };
    const Row rows[] = {{CarParameterType::Speed, "garage_speed", "arrow_right"},
                        {CarParameterType::Acceleration, "garage_acceleration", "nitro"},
                        {CarParameterType::Power, "garage_power", "wheel"}};
    // Rows are 96 high and start 104 apart, at 0, 104 and 208, which leaves a gap of 8 between
    // them.
    float y = 0.0f;
    for (const Row& row : rows) {
        GameObject* line = ui::CreateUiObject(std::string("Row") + row.key, &go->GetTransform());
        ui::RectTransform::Of(*line)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        ui::RectTransform::Of(*line)->SetPivot({0.5f, 0.0f});
        ui::RectTransform::Of(*line)->SetOffsets({0.0f, y}, {0.0f, y + 96.0f});
        ui::Image* icon = ui::CreateImage(line->GetTransform(), "Icon", row.icon, ui::Theme::TextMuted);
        icon->SetRaycastTarget(false);
        icon->GetRectTransform().PlaceAt(ui::Anchor::TopLeft, {0, 6}, {40, 40});
        ui::Label* name = ui::CreateLabel(line->GetTransform(), "Name", screens::Text(row.key), 32.0f,
                                          ui::Rgb(0xD5DEEE), ui::TextAlignment::MiddleLeft);
        screens::FitOneLine(*name, 20, 32);
        name->GetRectTransform().PlaceAt(ui::Anchor::TopLeft, {56, 0}, {380, 52});
        ui::Label* value = ui::CreateLabel(line->GetTransform(), "Value", "", 38.0f, ui::Theme::TextLight,
                                           ui::TextAlignment::MiddleRight);
        value->SetBold(true);
        value->SetShadow(ui::Rgba(0x00000070), {0, 3});
        value->GetRectTransform().PlaceAt(ui::Anchor::TopRight, {0, 0}, {180, 52});
        // The bar: a track, the fill from the left, the first car's mark.
        ui::Image* track = ui::CreateImage(line->GetTransform(), "Track", "rounded:8", ui::Rgba(0xFFFFFF22));
        track->SetType(ui::ImageType::Sliced);
        track->SetRaycastTarget(false);
        track->GetRectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        track->GetRectTransform().SetPivot({0.5f, 0.0f});
        track->GetRectTransform().SetOffsets({0.0f, 62.0f}, {0.0f, 78.0f});
        ui::Image* fill = ui::CreateImage(track->GetTransform(), "Fill", "rounded:8", ui::Theme::Accent);
        fill->SetType(ui::ImageType::Sliced);
        fill->SetGradient(ui::Theme::Gold);
        fill->SetRaycastTarget(false);
        // Half full is just a starting state; the first UpdateView replaces it, as SetRange does
        // for the mark below.
        fill->GetRectTransform().SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
        fill->GetRectTransform().SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
        ui::Image* mark = ui::CreateImage(track->GetTransform(), "BaseMark", "white", ui::Rgba(0xFFFFFFE0));
        mark->SetRaycastTarget(false);
        mark->GetRectTransform().SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        mark->GetRectTransform().SetPivot({0.5f, 0.5f});
        // The mark is 4 wide and reaches 6 beyond the track on both long sides, so it stays
        // visible on top of the fill.
        mark->GetRectTransform().SetOffsets({-2.0f, -6.0f}, {2.0f, 6.0f});

        auto* parameter = line->AddComponent<CarParameter>();
        parameter->type = row.type;
        parameter->text = value;
        // Fill and mark are children of the track, so the shares set as their anchors are
        // fractions of the track's width, not of the row's.
        parameter->bar = &fill->GetRectTransform();
        parameter->baseMark = &mark->GetRectTransform();
        panel->parameters.emplace_back(parameter);
        y += 104.0f;
    }
    return panel;
}

CarParameter* CarParametersPanel::Find(CarParameterType parameterType) const {
    for (const auto& p : parameters) {
        // Rows whose component is gone are skipped; null means no live row shows this figure, and
        // UpdateView then does nothing.
        if (CarParameter* parameter = p.Get(); parameter && parameter->Type() == parameterType) return parameter;
    }
    return nullptr;
}

void CarParametersPanel::UpdateView(CarParameterType parameterType, float value) {
    if (CarParameter* parameter = Find(parameterType)) parameter->UpdateView(value);
}

std::string CarParametersPanel::FormatMultiplier(float multiplier) {
    char number[32];
    // %g drops trailing zeros, so 2 is written as "2" and 1.5 as "1.5".
    std::snprintf(number, sizeof number, "%g", static_cast<double>(multiplier));
    return screens::FormatWith(screens::Text("money_multiplier"), number);
}

// Build does not create this label; moneyMultiplier has to be assigned separately for the text to
// appear.
void CarParametersPanel::SetMoneyMultiplier(float multiplier) { screens::SetText(moneyMultiplier, FormatMultiplier(multiplier)); }

}  // namespace game
