#include "game/car/screens/ScreenCars.h"

#include <cmath>
#include <cstdio>

#include "game/car/CarCatalogue.h"
#include "game/core/DataManager.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::FormatWith;
using screens::Text;

ScreenCars* ScreenCars::Build(Transform& parent, std::shared_ptr<const CarsConfig> config) {
    GameObject* go = ui::CreateUiObject("ScreenCars", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {560, 520});
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Right, {-330, -20}, {560, 520});
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});
    ui::Label* title = ui::CreateLabel(panel, "Title", Text("garage"), 54.0f);
    title->SetBold(true);
    screens::FitOneLine(*title, 30, 54);
    title->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 60}, {480, 80});
    ui::Image* icon = ui::CreateImage(panel, "Icon", "car", ui::Theme::Accent);
    icon->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 160}, {120, 120});
    auto line = [&](const std::string& name, float y, float size, const ui::Color& color) {
        ui::Label* l = ui::CreateLabel(panel, name, "", size, color);
        screens::FitOneLine(*l, size * 0.6f, size);
        l->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, y}, {480, size * 1.4f});
        return l;
    };
    ui::Label* name = line("Name", 260, 48, ui::Theme::TextLight);
    name->SetBold(true);
    ui::Label* speed = line("Speed", 340, 32, ui::Theme::TextMuted);
    ui::Label* power = line("Power", 390, 32, ui::Theme::TextMuted);
    ui::Label* multiplier = line("Multiplier", 450, 34, ui::Theme::Gold);

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenCars>();
    screen->guiLayer = ScreenLayer::Main;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->carsConfig = std::move(config);
    screen->_nameText = name;
    screen->_speedText = speed;
    screen->_powerText = power;
    screen->_multiplierText = multiplier;
    return screen;
}

void ScreenCars::Show() {
    GUIScreen::Show();
    UpdateView();
}

void ScreenCars::UpdateView() {
    if (!DataManager::IsAwake() || !carsConfig) return;
    const auto car = carsConfig->Find(DataManager::Instance()->PlayerData().SelectCar);
    if (!car) return;
    screens::SetText(_nameText, car->name);
    screens::SetText(_speedText,
                     FormatWith(Text("car_top_speed"), std::to_string(static_cast<int>(std::lround(car->handling.topSpeedKmh)))));
    screens::SetText(_powerText,
                     FormatWith(Text("car_power"), std::to_string(static_cast<int>(std::lround(car->handling.powerKw)))));
    char multiplier[16];
    std::snprintf(multiplier, sizeof multiplier, "%g", static_cast<double>(car->moneyMultiplier));
    screens::SetText(_multiplierText, FormatWith(Text("money_multiplier"), multiplier));
}

// Escape closes the panel and gives the bottom bar its selection back.
void ScreenCars::BackButton() {
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    gui->HideScreen(*this);
    if (ScreenBottom* bottom = gui->FoundScreen<ScreenBottom>()) bottom->SetNewSpriteButton(nullptr);
}

}  // namespace game
