/*
 * Covers the screen with a bar that fills by elapsed time, not by measuring any loading work. Init
 * stores the callback and starts Run, which fills the bar, calls the callback and then asks the
 * GUI controller to hide the cover. The runs share one static flag, GameManager::IsFirstStart,
 * which decides between the two pairs of duration and start value.
 */
#include "game/gui/ScreenFakeLoading.h"

#include "game/core/GameManager.h"
#include "game/gui/GUIController.h"
#include "game/localization/DTextSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widgets.h"

namespace game {

ScreenFakeLoading* ScreenFakeLoading::Build(Transform& parent, bool covering) {
    GameObject* go = ui::CreateUiObject("ScreenFakeLoading", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* back = ui::CreateImage(go->GetTransform(), "Back", "white", ui::Rgb(0x1B2A47));
    back->SetGradient(ui::Rgb(0x0C1322));
    ui::RectTransform::Of(back->GetGameObject())->StretchFill();
    ui::Label* title = ui::CreateLabel(go->GetTransform(), "Title", "ZARVIC", 150.0f, ui::Theme::TextLight);
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -120}, {1200, 200});
    ui::Label* tag = ui::CreateLabel(go->GetTransform(), "Loading", DLocalizationManager::Instance()->GetLocalText("loading"),
                                     40.0f, ui::Theme::TextMuted);
    ui::RectTransform::Of(tag->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 120}, {900, 60});
    ui::Slider* bar = ui::CreateSlider(go->GetTransform(), "Progress");
    bar->SetInteractable(false);
    ui::RectTransform::Of(bar->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 200}, {900, 28});

    auto* screen = go->AddComponent<ScreenFakeLoading>();
    screen->guiLayer = ScreenLayer::Message;
    screen->_progressSlider = bar;
    go->SetActive(covering);
    return screen;
}

void ScreenFakeLoading::SetBar(float v) {
    if (ui::Slider* s = _progressSlider.Get()) s->SetValueWithoutNotify(v);
}

void ScreenFakeLoading::Init(std::function<void()> endFakeAction) {
    _fakeEndAction = std::move(endFakeAction);
    StartRoutine(Run());
}

Routine ScreenFakeLoading::Run() {
    float duration = _fakeTimeValue;
    float start = _startSliderValue;
    // The flag is false until a run that finds GameManager awake sets it here. That run fills from
    // 0 over 0.4 s by default; later ones start at 0.15 and take 0.25 s.
    if (GameManager::IsAwake() && !GameManager::IsFirstStart) {
        duration = _fakeHelperTimeValue;
        start = _startHelperSliderValue;
        GameManager::IsFirstStart = true;
    }
    SetBar(start);
    co_await WaitRealSeconds(0.1f);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await EndOfFrame{};
        elapsed += Time::DeltaTime();
        // With start 0.15 and duration 0.25, an elapsed 0.125 gives 0.15 + 0.125 * 0.85 / 0.25 =
        // 0.575. A zero duration skips the loop, so it never divides by zero.
        SetBar(start + elapsed * (1.0f - start) / duration);
    }
    // The callback runs before the hide, so its work starts while the cover is still up.
    if (_fakeEndAction) _fakeEndAction();
    if (GUIController::IsAwake()) GUIController::Instance()->HideScreen<ScreenFakeLoading>();
}

}  // namespace game
