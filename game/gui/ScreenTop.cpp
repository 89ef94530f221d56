#include "game/gui/ScreenTop.h"

#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/VUIAnimator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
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
    // The experience gauge: rank icon, level, bar with the points of this level, next level.
    GameObject* gauge = ui::CreateUiObject("Experience", &go->GetTransform());
    ui::RectTransform::Of(*gauge)->PlaceAt(ui::Anchor::Top, {0, 80}, {760, 110});
    ui::Image* gaugeBack = ui::CreateImage(gauge->GetTransform(), "Back", "rounded:40", ui::Rgba(0x101828C8));
    ui::RectTransform::Of(gaugeBack->GetGameObject())->StretchFill();
    ui::Image* rank = ui::CreateImage(gauge->GetTransform(), "RankIcon", "star", ui::Theme::Gold);
    ui::RectTransform::Of(rank->GetGameObject())->PlaceAt(ui::Anchor::Left, {20, 0}, {80, 80});
    ui::Image* nextRank = ui::CreateImage(gauge->GetTransform(), "NextRankIcon", "star", ui::Theme::Gold);
    ui::RectTransform::Of(nextRank->GetGameObject())->PlaceAt(ui::Anchor::Right, {-24, 0}, {60, 60});
    ui::Label* level = ui::CreateLabel(gauge->GetTransform(), "Level", "", 32.0f, ui::Theme::TextLight,
                                       ui::TextAlignment::MiddleLeft);
    ui::RectTransform::Of(level->GetGameObject())->PlaceAt(ui::Anchor::Left, {120, -20}, {220, 40});
    ui::Label* next = ui::CreateLabel(gauge->GetTransform(), "NextLevel", "", 26.0f, ui::Theme::TextMuted,
                                      ui::TextAlignment::MiddleRight);
    ui::RectTransform::Of(next->GetGameObject())->PlaceAt(ui::Anchor::Right, {-100, -20}, {200, 40});
    ui::Label* points = ui::CreateLabel(gauge->GetTransform(), "Points", "", 26.0f, ui::Theme::Gold);
    ui::RectTransform::Of(points->GetGameObject())->PlaceAt(ui::Anchor::Center, {40, -20}, {160, 40});
    ui::Slider* bar = ui::CreateSlider(gauge->GetTransform(), "Bar", ui::Theme::Gold);
    bar->SetInteractable(false);
    ui::RectTransform::Of(bar->GetGameObject())->PlaceAt(ui::Anchor::Center, {10, 24}, {500, 16});
    if (Transform* handle = bar->GetTransform().Find("Handle Area")) handle->GetGameObject().SetActive(false);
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
    screen->_experienceViewer._currentLevel = level;
    screen->_experienceViewer._nextLevel = next;
    screen->_experienceViewer._expText = points;
    screen->_experienceViewer._expSlider = bar;
    screen->_experienceViewer._currentRankIcon = rank;
    screen->_experienceViewer._nextRankIcon = nextRank;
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

void ScreenTop::Init(ExperienceController* experienceController) { _experienceViewer.Init(experienceController); }

void ScreenTop::Update() { _experienceViewer.UpdateExperiences(); }

void ScreenTop::OnDestroy() { _experienceViewer.OnDestroy(); }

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
