/*
 * Builds and runs a modal question with two answers, one that saves and ends the application and
 * one that closes the popup. Build creates the widgets and hands the two buttons to the component,
 * Awake connects them to Quit and Stay, and OnShow moves the focus. The back action shares the
 * Stay path, so backing out never quits.
 */
#include "game/gui/ScreenPopupQuit.h"

#include "game/core/DataManager.h"
#include "game/gui/GUIController.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenPopupQuit* ScreenPopupQuit::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenPopupQuit", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    scrim->SetRaycastTarget(true);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {860, 460});
    // CreatePanel returns an inner image whose parent is the panel itself. The parent is what gets
    // placed and animated, so the texts and buttons are attached to it.
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 0}, {860, 460});
    // A centred pivot keeps the panel in the middle while the scale effect resizes it.
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});
    ui::Label* title = ui::CreateLabel(panel, "Title", Text("quit_title"), 64.0f);
    title->SetBold(true);
    screens::FitOneLine(*title, 32, 64);
    title->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 60}, {760, 100});
    ui::Label* message = ui::CreateLabel(panel, "Message", Text("quit_message"), 38.0f, ui::Theme::TextMuted);
    message->SetBestFit(true, 22.0f, 38.0f);
    message->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 170}, {760, 80});
    ui::Button* stay = ui::CreateButton(panel, "Stay", Text("stay"), "play", ui::ButtonStyle::Success());
    ui::RectTransform::Of(stay->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {-190, -50}, {340, 110});
    ui::Button* quit = ui::CreateButton(panel, "Quit", Text("quit"), "close", ui::ButtonStyle::Secondary());
    ui::RectTransform::Of(quit->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {190, -50}, {340, 110});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenPopupQuit>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->_quitButton = quit;
    screen->_stayButton = stay;
    return screen;
}

void ScreenPopupQuit::Awake() {
    // A second Awake must not add the listeners again, or one press would play the click and run
    // its action twice.
    if (_wired) return;
    _wired = true;
    Ref<ScreenPopupQuit> self(this);
    if (ui::Button* b = _quitButton.Get()) b->OnClick().AddListener([self] {
        // The listener holds a Ref, not a bare pointer, and tests it because the button's event
        // may outlive the screen.
        if (!self) return;
        screens::Click(self->_buttonClickAudioClip);
        self->Quit();
    });
    if (ui::Button* b = _stayButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->_buttonClickAudioClip);
        self->Stay();
    });
}

// Staying is the safe answer: it takes the focus when the popup came by keyboard.
void ScreenPopupQuit::OnShow() {
    ui::EventSystem* events = ui::EventSystem::Current();
    if (events && _stayButton) events->SetFocus(_stayButton.Get());
}

void ScreenPopupQuit::Quit() {
    // Saving has to come before the quit request. Without an awake DataManager there is nothing to
    // save through, and the game still quits.
    if (DataManager::IsAwake()) DataManager::Instance()->Save();
    Application::Quit();
}

void ScreenPopupQuit::Stay() {
    // Hides this particular screen instead of popping whichever one is on top of the stack.
    if (GUIController::IsAwake()) GUIController::Instance()->HideScreen(*this);
}

}  // namespace game
