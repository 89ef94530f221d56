/*
 * Turns pointer clicks and keyboard submits into click events, each checked first for an active,
 * interactable button.
 */
#include "platform/ui/Button.h"

namespace ui {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::OnSubmit() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    FlashPressed();
    _onClick.Invoke();
}

}  // namespace ui
