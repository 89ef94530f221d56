/*
 * Stretches a black image over its parent and drives its alpha, switching the image object off at
 * zero.
 */
#include "game/car/screens/RecoveryFade.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

RecoveryFade* RecoveryFade::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("RecoveryFade", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    auto* fade = go->AddComponent<RecoveryFade>();
    ui::Image* veil = ui::CreateImage(go->GetTransform(), "Veil", "white", ui::Color(0.0f, 0.0f, 0.0f, 0.0f));
    ui::RectTransform::Of(veil->GetGameObject())->StretchFill();
    veil->SetRaycastTarget(false);
    // Starts off, in step with the initial darkness of 0.
    veil->GetGameObject().SetActive(false);
    fade->veil = veil;
    return fade;
}

void RecoveryFade::SetDarkness(float darkness) {
    // A value of 1.4 is kept as 1, and it is stored even without a veil, so Darkness still
    // answers.
    _darkness = std::clamp(darkness, 0.0f, 1.0f);
    ui::Image* image = veil.Get();
    if (!image) return;
    image->SetAlpha(_darkness);
    image->GetGameObject().SetActive(_darkness > 0.0f);
}

}  // namespace game
