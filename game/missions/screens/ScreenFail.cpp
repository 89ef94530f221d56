/*
 * Builds the fail popup in code and runs its entrance and its two ways out. Build makes the
 * widgets on an inactive object and hands them to the component; Awake then wires the buttons and
 * sets the hidden pose. Show plays the entrance from that pose and Hide puts it back, so the
 * screen can be opened again. The buttons are faded through their canvas groups, while the title
 * moves by its animator.
 */
#include "game/missions/screens/ScreenFail.h"

#include "game/core/GameManager.h"
#include "game/core/Invoker.h"
#include "game/core/SoundBridge.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenFail* ScreenFail::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenFail", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Rgba(0x1A0A10B0));
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    // The scrim fills the screen and takes raycasts, so presses beside the buttons stop here
    // instead of reaching what lies under the popup. It is created before the title and buttons so
    // that they lie over it.
    scrim->SetRaycastTarget(true);

    GameObject* titlePanel = screens::CreatePill(go->GetTransform(), "Title", ui::Anchor::Center, {0, -120}, {1000, 190},
                                                 ui::Theme::Danger);
    ui::RectTransform::Of(*titlePanel)->SetPivot({0.5f, 0.5f});
    if (Transform* b = titlePanel->GetTransform().Find("Body")) {
        if (auto* image = b->GetGameObject().GetComponent<ui::Image>()) image->SetGradient(ui::Rgb(0xB8323A));
    }
    ui::Image* icon = ui::CreateImage(titlePanel->GetTransform(), "Icon", "close", ui::Theme::TextLight);
    ui::RectTransform::Of(icon->GetGameObject())->PlaceAt(ui::Anchor::Left, {60, 0}, {100, 100});
    ui::Label* title = screens::CreateFigure(titlePanel->GetTransform(), "Text", Text("fail_title"), 104, ui::Theme::TextLight,
                                             ui::TextAlignment::MiddleCenter);
    screens::FitOneLine(*title, 48, 104);
    // The left inset of 180 keeps the text clear of the icon, which spans 60 to 160.
    ui::RectTransform::Of(title->GetGameObject())->StretchFill(180, 0, 60, 0);

    // Makes one of the two buttons and hands its canvas group back through `group`, so that the
    // icon and caption fade together with the button. Centres at -250 and 250 with a width of 440
    // leave a gap of 60 between them.
    auto button = [&](const std::string& name, const std::string& key, const std::string& iconName, float x,
                      const ui::ButtonStyle& style, ui::CanvasGroup*& group) {
        ui::Button* b = ui::CreateButton(go->GetTransform(), name, Text(key), iconName, style);
        ui::RectTransform::Of(b->GetGameObject())->PlaceAt(ui::Anchor::Center, {x, 90}, {440, 130});
        ui::RectTransform::Of(b->GetGameObject())->SetPivot({0.5f, 0.0f});
        group = b->GetGameObject().AddComponent<ui::CanvasGroup>();
        return b;
    };
    ui::CanvasGroup* menuGroup = nullptr;
    ui::CanvasGroup* restartGroup = nullptr;
    ui::Button* menu = button("Menu", "menu", "home", -250, ui::ButtonStyle::Secondary(), menuGroup);
    ui::Button* restart = button("Restart", "restart", "arrow_left", 250, ui::ButtonStyle::Primary(), restartGroup);

    VUIAnimator* titleAnim = screens::AddShowHideAnimator(*titlePanel, {0, -500});

    // Deactivated before the component is added, so that Awake waits for the first activation,
    // when the fields below are filled. Run earlier, it would find null buttons, set _wired and
    // never wire them.
    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenFail>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->menuButton = menu;
    screen->restartButton = restart;
    screen->panelTitleAnimator = titleAnim;
    screen->buttonsCanvasGroup = {menuGroup, restartGroup};
    return screen;
}

// The _wired guard keeps a repeated call from adding the listeners twice, which would make one
// press act twice. The listeners hold a Ref and test it, so a press after the screen is gone does
// nothing.
void ScreenFail::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenFail> self(this);
    if (ui::Button* b = menuButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->buttonClickAudioClip);
        self->Menu();
    });
    if (ui::Button* b = restartButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->buttonClickAudioClip);
        self->Restart();
    });
    screens::SetAnimator(panelTitleAnimator, 0);
    for (const Ref<ui::CanvasGroup>& g : buttonsCanvasGroup) {
        if (ui::CanvasGroup* group = g.Get()) group->SetAlpha(0.0f);
    }
}

void ScreenFail::Show() {
    GUIScreen::Show();
    // The music stops before the fail sound starts, so that the sound is heard alone.
    SoundBridge::StopAllMusic();
    if (!openScreenAudioClip.empty()) SoundBridge::PlaySound(openScreenAudioClip);
    screens::SetAnimator(panelTitleAnimator, 1);
    // The delayed call gets its own copy of the refs and never touches the screen, and it tests
    // each group again when it fires. The fade waits 0.3 and lasts 0.5, so the buttons are fully
    // visible 0.8 after Show.
    std::vector<Ref<ui::CanvasGroup>> groups = buttonsCanvasGroup;
    Invoker::InvokeDelayed([groups] {
        for (const Ref<ui::CanvasGroup>& g : groups) {
            if (ui::CanvasGroup* group = g.Get()) ui::FadeTo(*group, 1.0f, 0.5f);
        }
    }, 0.3f);
}

void ScreenFail::Hide() {
    GUIScreen::Hide();
    screens::SetAnimator(panelTitleAnimator, 0);
    for (const Ref<ui::CanvasGroup>& g : buttonsCanvasGroup) {
        if (ui::CanvasGroup* group = g.Get()) {
            // A fade still running would go on writing the alpha, so it is stopped before the zero
            // is set.
            tween::TweenManager::Instance().KillTarget(group);
            group->SetAlpha(0.0f);
        }
    }
}

void ScreenFail::Menu() { GameManager::Instance()->RestoreMenu(); }

// LoadLevel takes no level here: the GameManager's own current choice decides what is loaded.
void ScreenFail::Restart() { GameManager::Instance()->LoadLevel(); }

}  // namespace game
