/*
 * Shows fuel on a slider and nitro as the fill of an icon. Each viewer registers as a listener in
 * Init; notifications only set a new target in the smoother, and UpdateFuel or UpdateNos moves the
 * widget towards it, so these must be called regularly.
 */
#include "game/car/FuelNosViewers.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace game {

void FuelViewer::Init(FuelCarSystem* fuelCarSystem) {
    _fuelCarSystem = fuelCarSystem;
    const float value = fuelCarSystem ? fuelCarSystem->FuelValue() : 0.0f;
    // Starts the smoother at the present level, so the slider does not sweep up from zero.
    smoothIntChanger.Init(value);
    if (ui::Slider* s = _fuelSlider.Get()) s->SetValueWithoutNotify(value);
    if (fuelCarSystem) fuelCarSystem->AddFuelListener(this);
}

void FuelViewer::UpdateFuel() {
    if (smoothIntChanger.UpdateValue()) {
        if (ui::Slider* s = _fuelSlider.Get()) s->SetValueWithoutNotify(smoothIntChanger.CurValue());
    }
}

void FuelViewer::OnFuelChange(float newFuel) {
    smoothIntChanger.SetNewValue(newFuel);
    ui::Image* image = _fuelEmptyImage.Get();
    if (!image) return;
    tween::TweenManager& tweens = tween::TweenManager::Instance();
    // Exact comparison works because FuelCarSystem sends literal 0 and 1 for an empty and a
    // refilled tank. Levels in between leave the warning as it is.
    if (newFuel == 0.0f) {
        image->SetColor({1, 0, 0, 1});
        Ref<ui::Image> ref(image);
        // Fades from opaque red to transparent in half a second and repeats without end, until the
        // kill by id below.
        tweens.To<float>([image] { return image->GetColor().a; },
                         [image](float a) {
                             glm::vec4 c = image->GetColor();
                             c.a = a;
                             image->SetColor(c);
                         },
                         0.0f, 0.5f)
            .SetEase(tween::Ease::InOutSine)
            .SetLoops(-1, tween::LoopType::Restart)
            .SetId(kBlinkId)
            .SetGuard([ref] { return ref.IsAlive(); });
    } else if (newFuel == 1.0f) {
        // The blink must stop before the image is hidden, or it would write the alpha again.
        tweens.Kill(kBlinkId);
        image->SetColor({1, 0, 0, 0});
    }
}

void FuelViewer::OnDestroy() {
    // The fuel system keeps bare listener pointers, so this one has to leave the list before it is
    // destroyed.
    if (FuelCarSystem* f = _fuelCarSystem.Get()) f->RemoveFuelListener(this);
}

void NosViewer::Init(NosCarSystem* nosCarSystem) {
    _nosCarSystem = nosCarSystem;
    const float value = nosCarSystem ? nosCarSystem->NosValue() : 0.0f;
    smoothIntChanger.Init(value);
    // The reserve runs to 100 and the fill to 1, so 40 shows as 0.4.
    if (ui::Image* i = _nosIconImage.Get()) i->SetFillAmount(value / 100.0f);
    if (nosCarSystem) nosCarSystem->AddFuelListener(this);
}

void NosViewer::UpdateNos() {
    if (smoothIntChanger.UpdateValue()) {
        if (ui::Image* i = _nosIconImage.Get()) i->SetFillAmount(smoothIntChanger.CurValue() / 100.0f);
    }
}

void NosViewer::OnNosChange(float newNos) { smoothIntChanger.SetNewValue(newNos); }

void NosViewer::OnDestroy() {
    if (NosCarSystem* n = _nosCarSystem.Get()) n->RemoveFuelListener(this);
}

}  // namespace game
