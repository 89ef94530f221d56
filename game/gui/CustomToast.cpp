/*
 * Shows a message as a bar that fades in and out through the alpha of one canvas group. Build
 * makes the object with its background and label and fills in the references, Start makes it
 * invisible, and Show runs the fade. A newer message replaces the one on display.
 */
#include "game/gui/CustomToast.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

CustomToast* CustomToast::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("CustomToast", &parent);
    ui::RectTransform::Of(*go)->PlaceAt(ui::Anchor::Bottom, {0, -170}, {1100, 110});
    auto* group = go->AddComponent<ui::CanvasGroup>();
    // The toast stays in place at alpha 0, so it must not take clicks meant for what lies under
    // it.
    group->SetBlocksRaycasts(false);
    ui::Image* back = ui::CreateImage(go->GetTransform(), "Back", "rounded", ui::Theme::ToastBackground);
    ui::RectTransform::Of(back->GetGameObject())->StretchFill();
    ui::Label* label = ui::CreateLabel(go->GetTransform(), "Text", "", 38.0f, ui::Theme::TextLight);
    ui::RectTransform::Of(label->GetGameObject())->StretchFill(30, 10, 30, 10);
    auto* toast = go->AddComponent<CustomToast>();
    toast->canvasGroup = group;
    toast->text = label;
    return toast;
}

void CustomToast::Start() {
    if (ui::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(0.0f);
}

void CustomToast::Show(const std::string& message) {
    ui::CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    tween::TweenManager& tweens = tween::TweenManager::Instance();
    // Finds the previous message's sequence by its target, the group; two running together would
    // both write the alpha.
    tweens.KillTarget(g);
    g->SetAlpha(0.0f);
    if (ui::Label* l = text.Get()) l->SetText(message);
    Ref<CustomToast> self(this);
    auto getter = [g] { return g->Alpha(); };
    auto setter = [g](float a) { g->SetAlpha(a); };
    auto guard = [self] { return self.IsAlive(); };
    tween::Sequence seq = tweens.CreateSequence();
    // With the default times a message takes 0.2 + 0.8 + 0.2 = 1.2 seconds.
    seq.Append(tweens.To<float>(getter, setter, 1.0f, animaTime))
        .AppendInterval(showTime)
        .Append(tweens.To<float>(getter, setter, 0.0f, animaTime));
    seq.SetUpdate(tween::TimeMode::Real).SetTarget(g).SetGuard(guard);
}

}  // namespace game
