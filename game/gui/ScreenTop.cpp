#include "game/gui/ScreenTop.h"

#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/VUIAnimator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

// State 0 hides the button (shrinks it away), state 1 shows it.
VUIAnimator* ShowHideAnimator(GameObject& go) {
    auto* a = go.AddComponent<VUIAnimator>();
    VUIAnimator::State hidden;
    hidden.scale = glm::vec3(0.0f);
    hidden.pos = ui::RectTransform::Of(go)->AnchoredPosition() + glm::vec2(0.0f, -40.0f);
    hidden.time = 0.15f;
    hidden.active = false;
    VUIAnimator::State shown;
    shown.scale = glm::vec3(1.0f);
    shown.pos = ui::RectTransform::Of(go)->AnchoredPosition();
    shown.time = 0.2f;
    shown.ease = tween::Ease::OutBack;
    a->stateList = {hidden, shown};
    return a;
}

}  // namespace

ScreenTop* ScreenTop::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenTop", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Button* settings =
        ui::CreateButton(go->GetTransform(), "Settings", "", "gear", ui::ButtonStyle::Round(ui::Theme::Secondary, ui::Theme::SecondaryDeep));
    ui::RectTransform::Of(settings->GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-90, 80}, {110, 110});
    ui::Button* back =
        ui::CreateButton(go->GetTransform(), "Back", "", "arrow_left", ui::ButtonStyle::Round(ui::Theme::Secondary, ui::Theme::SecondaryDeep));
    ui::RectTransform::Of(back->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {90, 80}, {110, 110});
    // The animators take their element when first enabled: add them while everything is active.
    VUIAnimator* settingsAnimator = ShowHideAnimator(settings->GetGameObject());
    VUIAnimator* backAnimator = ShowHideAnimator(back->GetGameObject());
    back->GetGameObject().SetActive(false);
    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenTop>();
    screen->guiLayer = ScreenLayer::Top;
    screen->_settingButton = settings;
    screen->_backButton = back;
    screen->_settingButtonAnimator = settingsAnimator;
    screen->_backButtonAnimator = backAnimator;
    return screen;
}

void ScreenTop::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenTop> self(this);
    auto click = [self] {
        if (self && !self->_buttonClickAudioClip.empty()) SoundBridge::PlayUISound(self->_buttonClickAudioClip);
    };
    if (ui::Button* b = _settingButton.Get()) b->OnClick().AddListener([self, click] {
        if (!self) return;
        click();
        self->OpenSettings();
    });
    if (ui::Button* b = _backButton.Get()) b->OnClick().AddListener([self, click] {
        if (!self) return;
        click();
        self->HideLastScreen();
    });
}

void ScreenTop::OnShow() { Init(); }

void ScreenTop::Init() {
    if (!GUIController::IsAwake()) return;
    const bool stacked = GUIController::Instance()->CountScreenInStack() > 0;
    if (VUIAnimator* a = _backButtonAnimator.Get()) a->SetState(stacked ? 1 : 0);
    if (VUIAnimator* a = _settingButtonAnimator.Get()) a->SetState(stacked ? 0 : 1);
}

void ScreenTop::OpenSettings() {
    GUIController::Instance()->PushScreen<ScreenSetting>(false);
    Init();
}

void ScreenTop::HideLastScreen() {
    GUIController::Instance()->PopScreen();
    Init();
}

}  // namespace game
