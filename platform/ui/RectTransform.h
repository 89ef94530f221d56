#pragma once
// The rectangle of an interface element, next to the engine Transform of its object. The
// Transform keeps the hierarchy, the sibling order (drawing order), the local scale (x, y)
// and the rotation about z (degrees, positive turns clockwise on screen); the position comes
// from here.
//
// Interface space is y down, in canvas units. Anchors are fractions of the parent's
// rectangle, the pivot a fraction of this one, both with (0, 0) at the top-left corner:
//
//   size        = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot point = lerp(anchorMin point, anchorMax point, pivot) + anchoredPosition
//
// so anchoredPosition.y > 0 moves an element down. The computed rectangles are those of the
// last layout pass (Canvas::UpdateLayout, run every frame by the event system and the renderer
// bridge).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace ui {

class Canvas;
class CanvasGroup;
class Graphic;
class SafeArea;

namespace Anchor {
constexpr glm::vec2 TopLeft{0.0f, 0.0f};
constexpr glm::vec2 Top{0.5f, 0.0f};
constexpr glm::vec2 TopRight{1.0f, 0.0f};
constexpr glm::vec2 Left{0.0f, 0.5f};
constexpr glm::vec2 Center{0.5f, 0.5f};
constexpr glm::vec2 Right{1.0f, 0.5f};
constexpr glm::vec2 BottomLeft{0.0f, 1.0f};
constexpr glm::vec2 Bottom{0.5f, 1.0f};
constexpr glm::vec2 BottomRight{1.0f, 1.0f};
}  // namespace Anchor

class RectTransform final : public engine::Component {
public:
    // The object's rect transform, added when it has none.
    static RectTransform* Of(engine::GameObject& go);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { _anchorMin = min, _anchorMax = max; }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }

    // Corners relative to the anchor points: offsetMin from the anchorMin point to the top-left
    // corner, offsetMax from the anchorMax point to the bottom-right corner.
    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

    // Fills the parent, less the margins (canvas units).
    void StretchFill(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // Anchors and pivot at one point of the parent, at `position` from it, of `size`.
    void PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Sets sizeDelta so the rectangle gets this size with the current anchors (uses the parent
    // size of the last layout when the anchors are apart).
    void SetSize(glm::vec2 size);

    // --- Results of the last layout ----------------------------------------------------------
    // The rectangle in its own space: the pivot is at (0, 0).
    const Rect& LocalRect() const { return _localRect; }
    glm::vec2 Size() const { return _localRect.size; }
    // Bounds in canvas units and in screen pixels (rotation and scale included).
    const Rect& CanvasRect() const { return _canvasRect; }
    const Rect& ScreenRect() const { return _screenRect; }
    const Affine2& LocalToCanvas() const { return _toCanvas; }
    const Affine2& LocalToScreen() const { return _toScreen; }
    glm::vec2 ScreenToLocal(glm::vec2 pixel) const { return _toScreen.Inverse().Apply(pixel); }
    bool ContainsScreenPoint(glm::vec2 pixel) const { return _localRect.Contains(ScreenToLocal(pixel)); }
    Canvas* GetCanvas() const { return _canvas; }
    // Whether the last layout pass reached this element (active, under a canvas).
    bool IsLaidOut() const;
    // Interactable as far as the canvas groups above it are concerned (last layout).
    bool GroupsAllowInteraction() const { return _groupsInteractable; }
    // Position in drawing order over all canvases in the last layout (higher is drawn later).
    int DrawOrder() const { return _drawOrder; }

    // A visual scale about the pivot on top of the Transform's (press feedback), so that
    // animations of the Transform scale are not disturbed.
    void SetFeedbackScale(float scale) { _feedbackScale = scale; }
    float FeedbackScale() const { return _feedbackScale; }

    void OnDestroy() override;

private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class SafeArea;

    void Place(const Rect& parentRect, const Affine2& parentToCanvas, const Affine2& canvasToScreen, Canvas* canvas);
    void PlaceAsRoot(glm::vec2 canvasSize, const Affine2& canvasToScreen, Canvas* canvas);
    void FinishPlacement(const Affine2& canvasToScreen);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    float _feedbackScale = 1.0f;

    Rect _localRect;
    Rect _canvasRect;
    Rect _screenRect;
    Affine2 _toCanvas;
    Affine2 _toScreen;
    glm::vec2 _parentSize{0.0f};
    Canvas* _canvas = nullptr;
    uint64_t _layoutPass = 0;
    int _drawOrder = -1;
    bool _groupsInteractable = true;

    std::vector<Graphic*> _graphics;  // drawn in this order
    CanvasGroup* _group = nullptr;
    SafeArea* _safeArea = nullptr;
};

}  // namespace ui
