/*
 * Derives one visual state from the pointer, focus and interactable flags, and shows it on the
 * target graphic as a tint or a sprite, with a scale on press. The pointer handlers only set
 * flags; Update then reads them through CurrentState, so a change shows at the next update.
 * Enabling adds the object to a shared list and applies its look at once, while disabling removes
 * it and puts the visuals back to rest.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {
// Built on first use, so it exists whenever the first element is enabled. The order is that of
// enabling.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}
}  // namespace

const std::vector<Selectable*>& Selectable::All() { return Registry(); }

RectTransform& Selectable::OwnRect() {
    if (!_rect) _rect = RectTransform::Of(GetGameObject());
    return *_rect;
}

// Until the rect transform is known, the object's own flag decides alone.
bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    return !_rect || _rect->GroupsAllowInteraction();
}

bool Selectable::IsFocused() const {
    const EventSystem* es = EventSystem::Current();
    return es && es->Focused() == this;
}

// The order of the tests is the priority: disabled hides a press, and a press hides the highlight.
// Moving off with the button held ends the pressed look, and moving back restores it.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if ((_pointerDown && _pointerInside) || _flash > 0.0f) return SelectionState::Pressed;
    if (_pointerInside || IsFocused()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEventData&) { _pointerInside = true; }
void Selectable::OnPointerExit(const PointerEventData&) { _pointerInside = false; }
void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pointerDown = true;
}
// Cleared without asking IsInteractable, so an element disabled during a press does not stay
// pressed.
void Selectable::OnPointerUp(const PointerEventData&) { _pointerDown = false; }

void Selectable::Awake() {
    OwnRect();
    if (!_target) _target = GetComponent<Image>();
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    ApplyVisuals(true);
}

void Selectable::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    _pointerInside = _pointerDown = false;
    _flash = 0.0f;
    _scale = 1.0f;
    if (_rect) _rect->SetFeedbackScale(1.0f);
    if (Graphic* g = _target.Get()) {
        if (_transition == Transition::ColorTint) g->SetTint(Color(1.0f));
        if (auto* image = dynamic_cast<Image*>(g); image && _transition == Transition::SpriteSwap) {
            image->SetOverrideSprite("");
        }
    }
    // Makes the next ApplyVisuals set the look directly instead of fading from an old one.
    _visualsApplied = false;
}

void Selectable::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    _flash = std::max(0.0f, _flash - dt);
    ApplyVisuals(false);
    const float targetScale = CurrentState() == SelectionState::Pressed ? _pressScale : 1.0f;
    if (_scale != targetScale) {
        // The whole press travel takes 80 ms of real time, in either direction.
        constexpr float kTravelSeconds = 0.08f;
        // With a press scale of 0.9 and frames of 16 ms the step is 0.1 * 0.016 / 0.08 = 0.02,
        // five frames for the whole way. The lower bound keeps the step above zero when the press
        // scale is 1, so a scale left over from another setting still gets back.
        const float step = std::max(std::fabs(1.0f - _pressScale), 1e-3f) * dt / kTravelSeconds;
        _scale = _scale < targetScale ? std::min(targetScale, _scale + step) : std::max(targetScale, _scale - step);
        OwnRect().SetFeedbackScale(_scale);
    }
}

void Selectable::ApplyVisuals(bool instant) {
    Graphic* g = _target.Get();
    if (!g) return;
    const SelectionState state = CurrentState();
    if (_transition == Transition::ColorTint) {
        const Color& want = state == SelectionState::Disabled      ? _colors.disabled
                            : state == SelectionState::Pressed     ? _colors.pressed
                            : state == SelectionState::Highlighted ? _colors.highlighted
                                                                   : _colors.normal;
        if (instant || !_visualsApplied || _colors.fadeDuration <= 0.0f) {
            _tintFrom = _tintTo = want;
            _tintTime = _colors.fadeDuration;
            g->SetTint(want);
        } else {
            if (want != _tintTo) {
                // The fade starts from the tint now on screen, so a state change halfway through
                // another fade does not jump.
                _tintFrom = g->Tint();
                _tintTo = want;
                _tintTime = 0.0f;
            }
            if (_tintTime < _colors.fadeDuration) {
                _tintTime = std::min(_colors.fadeDuration, _tintTime + engine::Time::UnscaledDeltaTime());
                // The duration is above zero here, because the first branch takes the other case.
                g->SetTint(_tintFrom + (_tintTo - _tintFrom) * (_tintTime / _colors.fadeDuration));
            }
        }
    } else if (_transition == Transition::SpriteSwap && (instant || state != _shownState || !_visualsApplied)) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            const std::string& name = state == SelectionState::Disabled      ? _sprites.disabled
                                      : state == SelectionState::Pressed     ? _sprites.pressed
                                      : state == SelectionState::Highlighted ? _sprites.highlighted
                                                                             : std::string();
            image->SetOverrideSprite(name);
        }
    }
    _shownState = state;
    _visualsApplied = true;
}

}  // namespace ui
