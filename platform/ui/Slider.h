#pragma once
// A slider: a value between a minimum and a maximum (0..1 by default), optionally whole
// numbers. The fill rectangle's anchors follow the value (it grows from the start side) and
// the handle sits at the value. The pointer sets the value where it is pressed and drags it;
// with keyboard focus, the arrow keys (D-pad, left stick) along its direction step it, and
// notify as any change does; the other two directions move the focus on.
//
// The pointer is measured against the handle's parent rectangle (the slide area), or the
// fill's parent when there is no handle, or the slider's own rectangle.

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ui {

enum class SliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class Slider final : public Selectable, public IDragHandler, public IMoveHandler {
public:
    float Value() const { return _value; }
    void SetValue(float value);  // notifies listeners when the value changes
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _whole; }
    void SetWholeNumbers(bool on);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d);

    RectTransform* FillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* rect);

    // One arrow key press or repeat: 1 for whole numbers, a twentieth of the range otherwise,
    // unless set.
    float KeyStep() const;
    void SetKeyStep(float step) { _keyStep = step; }

    UiEvent<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData&) override {}
    bool OnMove(MoveDirection direction) override;

    void Awake() override;

private:
    void Set(float value, bool notify);
    float Clean(float value) const;
    void UpdateVisuals();
    void DragTo(glm::vec2 screenPoint);
    bool Horizontal() const { return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft; }
    bool Reversed() const { return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::BottomToTop; }

    float _value = 0.0f;
    float _min = 0.0f;
    float _max = 1.0f;
    bool _whole = false;
    float _keyStep = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    engine::Ref<RectTransform> _fill;
    engine::Ref<RectTransform> _handle;
    UiEvent<float> _onValueChanged;
};

}  // namespace ui
