#pragma once
// Keeps its rectangle inside the part of the screen that is safe to draw on. On a desktop that
// is the whole window; the insets (pixels from the left, top, right and bottom edges) let a
// device's notch or rounded corners be simulated, for every safe area at once or for one.
// Put it on a full-screen child of the canvas and the screen's content below it.

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

namespace ui {

class RectTransform;

class SafeArea final : public engine::Component {
public:
    // Insets of the simulated device, in pixels: left, top, right, bottom.
    static void SetDeviceInsets(glm::vec4 pixels);
    static glm::vec4 DeviceInsets();
    // The safe part of a screen of this size, in pixels.
    static Rect SafeRect(glm::vec2 screenPixels, glm::vec4 insets);

    // Extra insets of this safe area, added to the device's.
    glm::vec4 ExtraInsets() const { return _extra; }
    void SetExtraInsets(glm::vec4 pixels) { _extra = pixels; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    void Apply(RectTransform& rt, const Rect& parentRect, const Affine2& parentToCanvas, const Affine2& canvasToScreen);

    glm::vec4 _extra{0.0f};
    RectTransform* _rect = nullptr;
};

}  // namespace ui
