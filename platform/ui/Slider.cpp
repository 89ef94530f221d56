/*
 * Turns pointer positions and arrow keys into a value held between two bounds, and lays out the
 * fill and handle from it. Value changes go through Set, which cleans the number, stores it, moves
 * the anchors and only then tells listeners. A drag runs the layout backwards: DragTo finds the
 * fraction along the slide area and SetNormalizedValue maps it into the range. UpdateVisuals and
 * DragTo must agree on axis and reversal, or the handle would part from the pointer.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ui {

float Slider::Clean(float value) const {
    float v = std::clamp(value, _min, _max);
    if (_whole) v = std::round(v);
    return v;
}

// The comparison comes after cleaning, so a drag that rounds to the same whole number stays
// silent. The anchors are still refreshed, since the range may have changed around an unchanged
// value.
void Slider::Set(float value, bool notify) {
    const float v = Clean(value);
    if (v == _value) {
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

// Takes the bounds in either order, then cleans the current value again: 0.5 put into a range of 2
// to 5 becomes 2 and notifies listeners.
void Slider::SetRange(float minValue, float maxValue) {
    _min = std::min(minValue, maxValue);
    _max = std::max(minValue, maxValue);
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _whole = on;
    Set(_value, true);
}

// An empty range gives 0 instead of a division by zero.
float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handle = rect;
    UpdateVisuals();
}

float Slider::KeyStep() const {
    if (_keyStep > 0.0f) return _keyStep;
    return _whole ? 1.0f : (_max - _min) / 20.0f;
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    // y grows downwards, so a bottom-to-top slider starts at the larger y, like right-to-left.
    const bool fromMax = Reversed();
    if (RectTransform* fill = _fill.Get()) {
        glm::vec2 aMin(0.0f), aMax(1.0f);
        if (fromMax) {
            aMin[axis] = 1.0f - t;
        } else {
            aMax[axis] = t;
        }
        fill->SetAnchors(aMin, aMax);
    }
    if (RectTransform* handle = _handle.Get()) {
        glm::vec2 aMin(0.0f), aMax(1.0f);
        const float at = fromMax ? 1.0f - t : t;
        // Equal anchors pin the handle along the axis while it spans the area across it. At t =
        // 0.25 right-to-left it sits at 0.75, where the fill (0.75 to 1) begins.
        aMin[axis] = aMax[axis] = at;
        handle->SetAnchors(aMin, aMax);
    }
}

void Slider::DragTo(glm::vec2 screenPoint) {
    const RectTransform* area = nullptr;
    if (RectTransform* h = _handle.Get()) {
        if (auto* p = h->GetGameObject().Parent()) area = p->GetComponent<RectTransform>();
    }
    if (!area) {
        if (RectTransform* f = _fill.Get()) {
            if (auto* p = f->GetGameObject().Parent()) area = p->GetComponent<RectTransform>();
        }
    }
    if (!area) area = &OwnRect();
    const Rect r = area->LocalRect();
    const glm::vec2 local = area->ScreenToLocal(screenPoint);
    const int axis = Horizontal() ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    float t = std::clamp((local[axis] - r.position[axis]) / r.size[axis], 0.0f, 1.0f);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) DragTo(data.position);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
    if (IsInteractable()) DragTo(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) DragTo(data.position);
}

bool Slider::OnMove(MoveDirection direction) {
    if (!IsInteractable()) return false;
    float sign = 0.0f;
    if (Horizontal()) {
        if (direction == MoveDirection::Left) sign = -1.0f;
        if (direction == MoveDirection::Right) sign = 1.0f;
    } else {
        if (direction == MoveDirection::Up) sign = _direction == SliderDirection::BottomToTop ? 1.0f : -1.0f;
        if (direction == MoveDirection::Down) sign = _direction == SliderDirection::BottomToTop ? -1.0f : 1.0f;
    }
    if (sign == 0.0f) return false;
    // Only the horizontal case is flipped here, as the vertical signs above already depend on the
    // direction. Right-to-left, the left key starts as -1 and ends as +1, raising the value.
    if (Reversed() && Horizontal()) sign = -sign;
    SetValue(_value + sign * KeyStep());
    return true;
}

}  // namespace ui
