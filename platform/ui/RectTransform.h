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
//
// A pass reuses the rectangles of an element whose inputs are as they were at its last
// placement: its own values above (the setters note only real changes), the Transform's scale
// and rotation about z, the canvas and its scale factor, and its parent's rectangle (every
// placement that changes an element's rectangle or its map to the canvas gives it a new stamp,
// unique over all elements, so a moved, resized or different parent is noticed). An element
// with a safe area is placed afresh every pass.

#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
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
    void SetAnchorMin(glm::vec2 v) { Assign(_anchorMin, v); }
    void SetAnchorMax(glm::vec2 v) { Assign(_anchorMax, v); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { Assign(_anchorMin, min), Assign(_anchorMax, max); }
    void SetPivot(glm::vec2 v) { Assign(_pivot, v); }
    void SetAnchoredPosition(glm::vec2 v) { Assign(_anchoredPosition, v); }
    void SetSizeDelta(glm::vec2 v) { Assign(_sizeDelta, v); }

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
    const Affine2& ScreenToLocalMap() const {
        if (_fromScreenStale) _fromScreen = _toScreen.Inverse(), _fromScreenStale = false;
        return _fromScreen;
    }
    glm::vec2 ScreenToLocal(glm::vec2 pixel) const { return ScreenToLocalMap().Apply(pixel); }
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
    void SetFeedbackScale(float scale) {
        if (!Same(_feedbackScale, scale)) _feedbackScale = scale, _changed = true;
    }
    float FeedbackScale() const { return _feedbackScale; }

    // The next pass places this element afresh, as if it had never been laid out.
    void ForgetPlacement() { _changed = true; }
    // Grows whenever a rect transform is made or destroyed (canvases keep the walk of their
    // last pass and trust its look-ups while this stays the same).
    static std::uint64_t Generation();

    RectTransform();
    ~RectTransform() override;
    void OnDestroy() override;

private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class SafeArea;

    // Bit for bit, so that a change of sign of a zero is a change too.
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void Assign(glm::vec2& field, glm::vec2 v) {
        if (!Same(field, v)) field = v, _changed = true;
    }

    // Whether the last placement was made from these inputs (`t` is this object's Transform).
    bool PlacedAsBefore(const RectTransform& parent, float canvasScale, const Canvas* canvas,
                        const engine::Transform& t) const {
        const glm::quat& q = t.LocalRotation();
        const glm::vec3& s = t.LocalScale();
        return !_changed && !_safeArea && _parentStamp == parent._stamp && _canvas == canvas &&
               Same(_placedScale, canvasScale) && Same(_placedLocalScale.x, s.x) && Same(_placedLocalScale.y, s.y) &&
               Same(_placedRotationZ, q.z) && Same(_placedRotationW, q.w);
    }
    void Place(const RectTransform& parent, float canvasScale, Canvas* canvas);
    void PlaceAsRoot(glm::vec2 canvasSize, float canvasScale, Canvas* canvas);
    void FinishPlacement(float canvasScale);
    // After a fresh placement: a new stamp when the rectangle or the map to the canvas moved.
    void Restamp(const Rect& oldRect, const Affine2& oldToCanvas);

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
    mutable Affine2 _fromScreen;  // the inverse of _toScreen, made when first asked for
    mutable bool _fromScreenStale = true;
    glm::vec2 _parentSize{0.0f};
    Canvas* _canvas = nullptr;

    // What the last placement was made from (see the top of this file).
    bool _changed = true;
    std::uint64_t _stamp;              // of this element's rectangle and map to the canvas
    std::uint64_t _parentStamp = 0;    // the parent's stamp then (kPlacedAsRoot for a canvas root)
    float _placedScale = 0.0f;         // the canvas scale factor then
    glm::vec2 _placedLocalScale{0.0f}; // the Transform's scale then (x, y)
    float _placedRotationZ = 0.0f;     // the Transform's rotation then (the z and w of the quaternion)
    float _placedRotationW = 0.0f;
    uint64_t _layoutPass = 0;
    int _drawOrder = -1;
    bool _groupsInteractable = true;

    std::vector<Graphic*> _graphics;  // drawn in this order
    CanvasGroup* _group = nullptr;
    SafeArea* _safeArea = nullptr;
};

}  // namespace ui
