/*
 * Builds the pause popup in code and ties its visibility to the game state. Build creates the
 * widgets and stores the buttons in the screen's fields, and Awake connects each of them to one
 * method. Show sets the state to Pause and Continue sets it back to Game before popping the
 * screen, with the back button taking the same way out. Restart and Menu hand over to the
 * GameManager, while Setting puts another screen on top.
 */
#include "game/missions/screens/ScreenPause.h"

#include "game/core/GameManager.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenSetting.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenPause* ScreenPause::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenPause", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    scrim->SetRaycastTarget(true);
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {760, 650});
    // CreatePanel returns the body image, while the panel itself is its parent. Content goes on
    // the parent, which is also what gets placed and scaled.
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 40}, {760, 650});
    // The Scale appear effect works on this transform, and a centred pivot makes it grow from the
    // middle.
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});

    ui::Label* title = ui::CreateLabel(panel, "Title", Text("pause"), 76);
    title->SetBold(true);
    screens::FitOneLine(*title, 36, 76);
    title->SetShadow(ui::Rgba(0x00000060), {0, 4});
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 50}, {640, 110});
    ui::Button* setting = ui::CreateButton(panel, "Setting", "", "gear",
                                           ui::ButtonStyle::Round(ui::Theme::Secondary, ui::Theme::SecondaryDeep));
    ui::RectTransform::Of(setting->GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-40, 40}, {96, 96});

    auto row = [&](const std::string& name, const std::string& key, const std::string& icon, float y,
                   const ui::ButtonStyle& style) {
        ui::Button* b = ui::CreateButton(panel, name, Text(key), icon, style);
        ui::RectTransform::Of(b->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, y}, {520, 120});
        return b;
    };
    // The rows are 120 high and 140 apart, which leaves gaps of 20; the last one ends at 580 of
    // the panel's 650.
    ui::Button* cont = row("Continue", "continue", "play", 180, ui::ButtonStyle::Success());
    ui::Button* restart = row("Restart", "restart", "arrow_left", 320, ui::ButtonStyle::Primary());
    ui::Button* menu = row("Menu", "menu", "home", 460, ui::ButtonStyle::Secondary());

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenPause>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->menuButton = menu;
    screen->settingButton = setting;
    screen->continueButton = cont;
    screen->restartButton = restart;
    return screen;
}

// The button fields must be filled before this runs. It marks the screen as wired even when a
// reference is empty, so a later call would not connect that button. The flag also keeps a
// repeated Awake from adding second listeners, which would run each action twice.
void ScreenPause::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenPause> self(this);
    auto wire = [self](const Ref<ui::Button>& button, void (ScreenPause::*action)()) {
        // The listener outlives this call, so it holds its own copies of the reference and the
        // method pointer and checks that the screen still exists.
        if (ui::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
            if (!self) return;
            screens::Click(self->buttonClickAudioClip);
            (self.Get()->*action)();
        });
    };
    wire(continueButton, &ScreenPause::Continue);
    wire(restartButton, &ScreenPause::Restart);
    wire(menuButton, &ScreenPause::Menu);
    wire(settingButton, &ScreenPause::Setting);
}

void ScreenPause::Show() {
    GUIScreen::Show();
    if (GameManager::IsAwake()) GameManager::Instance()->SetStateGame(StateGameEnum::Pause);
}

void ScreenPause::Continue() {
    // The state and the screen are guarded separately, so the game resumes even without a
    // GUIController to pop the screen.
    if (GameManager::IsAwake()) GameManager::Instance()->SetStateGame(StateGameEnum::Game);
    if (GUIController::IsAwake()) GUIController::Instance()->PopScreen();
}

void ScreenPause::Restart() { GameManager::Instance()->LoadLevel(); }

void ScreenPause::Menu() { GameManager::Instance()->RestoreMenu(); }

// The game state is not touched, so the game stays in Pause under the settings.
void ScreenPause::Setting() {
    if (GUIController::IsAwake()) GUIController::Instance()->PushScreen<ScreenSetting>(true);
}

}  // namespace game
