#pragma once
// A button: calls its click listeners when the pointer is pressed and released over it, or
// when Enter is pressed while it has the keyboard focus, as long as it is interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ui {

class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<>& OnClick() { return _onClick; }

    // Clicks it as the pointer would (nothing when not interactable).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;
    void OnSubmit() override;

private:
    UiEvent<> _onClick;
};

}  // namespace ui
