/*
 * Computes the part of the screen left by the insets and fits a rect transform to it.
 * RectTransform::Place calls Apply during layout, through the pointer that Awake registers, before
 * it reads the anchors.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {
glm::vec4 g_deviceInsets{0.0f};
}

void SafeArea::SetDeviceInsets(glm::vec4 pixels) { g_deviceInsets = glm::max(pixels, glm::vec4(0.0f)); }
glm::vec4 SafeArea::DeviceInsets() { return g_deviceInsets; }

Rect SafeArea::SafeRect(glm::vec2 screen, glm::vec4 insets) {
    const glm::vec2 min(insets.x, insets.y);
    // Insets larger than the screen give an empty rectangle, not a negative size.
    const glm::vec2 max = glm::max(min, screen - glm::vec2(insets.z, insets.w));
    return Rect::FromMinMax(min, max);
}

void SafeArea::Awake() {
    _rect = RectTransform::Of(GetGameObject());
    _rect->_safeArea = this;
}

void SafeArea::OnDestroy() {
    // Another safe area may have registered itself since, and its entry must stay.
    if (_rect && _rect->_safeArea == this) _rect->_safeArea = nullptr;
    _rect = nullptr;
}

void SafeArea::Apply(RectTransform& rt, const Rect& parentRect, const Affine2& parentToCanvas,
                     const Affine2& canvasToScreen) {
    const Canvas* canvas = rt.GetCanvas();
    if (!IsEnabled() || !canvas) return;
    // The screen's safe rectangle, brought into the parent's space (the parent is expected to
    // be unrotated, as a screen root is).
    const Affine2 screenToParent = (canvasToScreen * parentToCanvas).Inverse();
    const Rect safe = SafeRect(canvas->ScreenSize(), g_deviceInsets + _extra);
    const glm::vec2 a = screenToParent.Apply(safe.Min());
    const glm::vec2 b = screenToParent.Apply(safe.Max());
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the parent, so the offsets are distances from its corners: at canvas scale
    // 2, a left inset of 40 pixels moves the edge in by 20 units.
    rt.SetOffsets(glm::min(a, b) - parentRect.Min(), glm::max(a, b) - parentRect.Max());
}

}  // namespace ui
