/*
 * Runs the countdown before a race as a coroutine over widgets that Build has made in advance.
 * Show clears whatever an earlier run left behind and starts Countdown, which calls Step for each
 * of the three beats, reveals the "go" text, fires the start action and finally hides the screen.
 * With kStepSeconds at 1, the beats fall at about 0, 1 and 2 seconds, the start at 3 and the
 * hiding at 3.5. The tweens run beside the coroutine, so each is stopped before its target is used
 * again.
 */
#include "game/missions/screens/ScreenStartRace.h"

#include "game/core/SoundBridge.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/GUIController.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

// One beat: a disc with a ring and the number on it.
GameObject* Beat(Transform& parent, const std::string& name, const std::string& number, const ui::Color& ring,
                 ui::Label*& text) {
    GameObject* go = ui::CreateUiObject(name, &parent);
    ui::RectTransform::Of(*go)->PlaceAt(ui::Anchor::Center, {0, -40}, {360, 360});
    // Centred pivots here and on the number let the later scaling grow them in place instead of
    // from a corner.
    ui::RectTransform::Of(*go)->SetPivot({0.5f, 0.5f});
    ui::Image* disc = ui::CreateImage(go->GetTransform(), "Disc", "circle", ui::Rgba(0x101A2CB8));
    ui::RectTransform::Of(disc->GetGameObject())->StretchFill();
    ui::Image* outline = ui::CreateImage(go->GetTransform(), "Ring", "ring:16", ring);
    ui::RectTransform::Of(outline->GetGameObject())->StretchFill();
    text = screens::CreateFigure(go->GetTransform(), "Number", number, 230, ui::Theme::TextLight, ui::TextAlignment::MiddleCenter);
    ui::RectTransform::Of(text->GetGameObject())->StretchFill();
    ui::RectTransform::Of(text->GetGameObject())->SetPivot({0.5f, 0.5f});
    return go;
}

}  // namespace

ScreenStartRace* ScreenStartRace::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenStartRace", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Label* one = nullptr;
    ui::Label* two = nullptr;
    ui::Label* three = nullptr;
    // The names count the beats while the texts count down, so "One" shows 3 and "Three" shows 1.
    GameObject* oneGo = Beat(go->GetTransform(), "One", "3", ui::Theme::Danger, one);
    GameObject* twoGo = Beat(go->GetTransform(), "Two", "2", ui::Theme::Accent, two);
    GameObject* threeGo = Beat(go->GetTransform(), "Three", "1", ui::Theme::Gold, three);
    // Only the last beat fades out; the first two are simply switched off by Step.
    auto* group = threeGo->AddComponent<ui::CanvasGroup>();
    ui::Label* info = screens::CreateFigure(go->GetTransform(), "Information", screens::Text("go"), 200, ui::Theme::Success,
                                            ui::TextAlignment::MiddleCenter);
    info->SetShadow(ui::Rgba(0x000000A0), {0, 8});
    screens::FitOneLine(*info, 80, 200);
    ui::RectTransform::Of(info->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -40}, {1400, 300});
    ui::RectTransform::Of(info->GetGameObject())->SetPivot({0.5f, 0.5f});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenStartRace>();
    screen->guiLayer = ScreenLayer::Main;
    screen->informationText = info;
    screen->oneTransform = oneGo;
    screen->oneText = one;
    screen->twoTransform = twoGo;
    screen->twoText = two;
    screen->threeTransform = threeGo;
    screen->threeText = three;
    screen->threeCanvasGroup = group;
    return screen;
}

void ScreenStartRace::Awake() { ResetScreen(); }

// Works on missing widgets too, as every reference is checked. The fade of the third beat is not
// stopped here; Countdown does that just before it shows that beat again.
void ScreenStartRace::ResetScreen() {
    screens::SetActive(oneTransform, false);
    screens::SetActive(twoTransform, false);
    screens::SetActive(threeTransform, false);
    if (ui::Label* l = informationText.Get()) l->GetGameObject().SetActive(false);
    for (const Ref<ui::Label>* text : {&oneText, &twoText, &threeText}) {
        if (ui::Label* l = text->Get()) tween::TweenManager::Instance().KillTarget(&l->GetTransform());
    }
    if (GameObject* beat = threeTransform.Get()) {
        tween::TweenManager::Instance().KillTarget(&beat->GetTransform());
        // The closing burst leaves this beat at up to 1.8 times its size, so it is set back for
        // the next countdown.
        beat->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

void ScreenStartRace::Show() {
    GUIScreen::Show();
    ResetScreen();
    // A countdown still running from an earlier Show is ended first; two at once would switch the
    // beats against each other and fire the start action twice.
    StopRoutine(_countdown);
    _countdown = StartRoutine(Countdown());
}

void ScreenStartRace::Step(const Ref<GameObject>& hide, const Ref<GameObject>& show, const Ref<ui::Label>& text) {
    screens::Click(numberAudioClip);
    screens::SetActive(hide, false);
    screens::SetActive(show, true);
    if (ui::Label* l = text.Get()) {
        Transform& t = l->GetTransform();
        // An older tween on the same transform would fight the new one over the scale. The growth
        // from 0.8 to 1.1 takes 0.8 seconds, so it settles 0.2 seconds before the next beat.
        tween::TweenManager::Instance().KillTarget(&t);
        t.SetLocalScale(glm::vec3(0.8f));
        ui::ScaleTo(t, glm::vec3(1.1f), 0.8f).SetEase(tween::Ease::OutQuad);
    }
}

Routine ScreenStartRace::Countdown() {
    co_await NextFrame();
    // The first beat has nothing to replace, so the reference to hide is empty.
    Step({}, oneTransform, oneText);
    co_await WaitSeconds(kStepSeconds);
    Step(oneTransform, twoTransform, twoText);
    co_await WaitSeconds(kStepSeconds);
    // The previous run faded this group to 0, and without the reset the third beat would be shown
    // but invisible.
    if (ui::CanvasGroup* g = threeCanvasGroup.Get()) {
        tween::TweenManager::Instance().KillTarget(g);
        g->SetAlpha(1.0f);
    }
    Step(twoTransform, threeTransform, threeText);
    co_await WaitSeconds(kStepSeconds);

    screens::Click(goAudioClip);
    if (ui::CanvasGroup* g = threeCanvasGroup.Get()) {
        Ref<GameObject> three = threeTransform;
        // The fade lasts as long as the wait before hiding, so it may end when the screen is
        // already going. The callback therefore holds only a reference to the beat and not the
        // screen.
        ui::FadeTo(*g, 0.0f, 0.5f).OnComplete([three] { screens::SetActive(three, false); });
        // The last beat bursts outwards as it fades, clearing the way for "GO!".
        if (GameObject* beat = threeTransform.Get()) {
            ui::ScaleTo(beat->GetTransform(), glm::vec3(1.8f), 0.5f).SetEase(tween::Ease::OutQuad);
        }
    }
    if (ui::Label* l = informationText.Get()) {
        l->GetGameObject().SetActive(true);
        l->GetTransform().SetLocalScale(glm::vec3(0.6f));
        ui::ScaleTo(l->GetTransform(), glm::vec3(1.0f), 0.35f).SetEase(tween::Ease::OutBack);
    }
    // Runs as the text appears, half a second before the screen hides, so the race is already on
    // while "go" can be read. The action is kept and runs again on the next countdown.
    if (onStartAction) onStartAction();
    co_await WaitSeconds(0.5f);

    // Music first: hiding the screen ends this routine.
    SoundBridge::StopAllMusic();
    if (ZarvicGame* root = engine::FindObjectOfType<ZarvicGame>()) root->PlayMainMusic();
    // Without a controller the screen hides itself directly, so it does not stay over the race.
    if (GUIController::IsAwake()) {
        GUIController::Instance()->HideScreen(*this);
    } else {
        Hide();
    }
}

}  // namespace game
