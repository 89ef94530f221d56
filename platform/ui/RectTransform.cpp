/*
 * Turns anchors, pivot, offsets and size into rectangles and into maps between an element's own
 * space, the canvas and the screen. Setters only store values and set _changed; Place or
 * PlaceAsRoot does the work when an input differs from the last placement. Both then run
 * FinishPlacement for the screen map and the bounds, and Restamp to tell children of a move. A
 * parent must be placed before its children, because Place reads the parent's stamp, rectangle and
 * canvas map.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SafeArea.h"

namespace ui {

namespace {
// The engine runs on one thread.
std::uint64_t g_stamps = 0;
std::uint64_t g_generation = 0;
// A parent stamp no element ever has: placed as the root of its canvas.
constexpr std::uint64_t kPlacedAsRoot = ~std::uint64_t{0};
}  // namespace

// Stamps start at 1, so a new element's _parentStamp of 0 matches no parent.
RectTransform::RectTransform() : _stamp(++g_stamps) { ++g_generation; }

RectTransform::~RectTransform() { ++g_generation; }

std::uint64_t RectTransform::Generation() { return g_generation; }

RectTransform* RectTransform::Of(engine::GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return rt;
    return go.AddComponent<RectTransform>();
}

// Solves the header's two formulas backwards. With pivot 0.5, offsets of 10 and -30 give a
// sizeDelta of -40 and an anchoredPosition of 10 - 20 = -10.
void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    const glm::vec2 sizeDelta = offsetMax - offsetMin;
    Assign(_sizeDelta, sizeDelta);
    Assign(_anchoredPosition, offsetMin + sizeDelta * _pivot);
}

void RectTransform::StretchFill(float left, float top, float right, float bottom) {
    Assign(_anchorMin, {0.0f, 0.0f});
    Assign(_anchorMax, {1.0f, 1.0f});
    // The right and bottom margins are negated because offsetMax is measured from the bottom-right
    // anchor point, where inward is negative.
    SetOffsets({left, top}, {-right, -bottom});
}

void RectTransform::PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Assign(_anchorMin, anchor);
    Assign(_anchorMax, anchor);
    Assign(_pivot, anchor);
    Assign(_anchoredPosition, position);
    Assign(_sizeDelta, size);
}

// In a parent 800 wide with anchors at 0 and 1, a wanted width of 300 stores -500. Before the
// first placement the parent size is zero, so the size is stored as given.
void RectTransform::SetSize(glm::vec2 size) { Assign(_sizeDelta, size - _parentSize * (_anchorMax - _anchorMin)); }

bool RectTransform::IsLaidOut() const { return _canvas && _layoutPass == _canvas->LayoutPass(); }

// Graphics, group and safe area hold plain pointers back to this object; they are cleared here so
// that none of them outlives it.
void RectTransform::OnDestroy() {
    ++g_generation;
    for (Graphic* g : _graphics) g->_rect = nullptr;
    _graphics.clear();
    if (_group) _group->_rect = nullptr;
    _group = nullptr;
    if (_safeArea) _safeArea->_rect = nullptr;
    _safeArea = nullptr;
}

void RectTransform::Place(const RectTransform& parent, float canvasScale, Canvas* canvas) {
    const engine::Transform& t = GetTransform();
    if (PlacedAsBefore(parent, canvasScale, canvas, t)) return;
    const glm::quat& q = t.LocalRotation();
    const glm::vec2 localScale(t.LocalScale());
    _changed = false;
    _parentStamp = parent._stamp;
    _placedScale = canvasScale;
    _placedLocalScale = localScale;
    _placedRotationZ = q.z;
    _placedRotationW = q.w;
    // Must be set before the safe area is applied, which gets the canvas through GetCanvas.
    _canvas = canvas;

    const Rect& parentRect = parent._localRect;
    _parentSize = parentRect.size;
    const Affine2 canvasToScreen = Affine2::Scale(canvasScale);
    if (_safeArea) _safeArea->Apply(*this, parentRect, parent._toCanvas, canvasToScreen);
    _changed = false;  // the safe area's own setting of the anchors and offsets
    // Along x, with a parent from 0 to 400, anchors 0.25 and 0.75, pivot 0.5, sizeDelta 20 and
    // anchoredPosition 10: the anchor points are 100 and 300, the size 220 and the pivot point
    // 210, so the element spans 100 to 320.
    const glm::vec2 aMin = parentRect.position + parentRect.size * _anchorMin;
    const glm::vec2 aMax = parentRect.position + parentRect.size * _anchorMax;
    const glm::vec2 size = (aMax - aMin) + _sizeDelta;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
    const Rect oldRect = _localRect;
    const Affine2 oldToCanvas = _toCanvas;
    _localRect = {-_pivot * size, size};

    const float angle = q.z == 0.0f ? 0.0f : 2.0f * std::atan2(q.z, q.w);  // most of the interface stands upright
    const glm::vec2 scale = localScale * _feedbackScale;
    _toCanvas = parent._toCanvas * Affine2::TRS(pivotPoint, angle, scale);
    FinishPlacement(canvasScale);
    Restamp(oldRect, oldToCanvas);
}

// A root takes the canvas size whole: its anchors, pivot and Transform are not read, and its
// rectangle starts at (0, 0).
void RectTransform::PlaceAsRoot(glm::vec2 canvasSize, float canvasScale, Canvas* canvas) {
    if (!_changed && _canvas == canvas && _parentStamp == kPlacedAsRoot && Same(_parentSize, canvasSize) &&
        Same(_placedScale, canvasScale)) {
        return;
    }
    _changed = false;
    _parentStamp = kPlacedAsRoot;
    _placedScale = canvasScale;
    _canvas = canvas;
    _parentSize = canvasSize;
    const Rect oldRect = _localRect;
    const Affine2 oldToCanvas = _toCanvas;
    _localRect = {{0.0f, 0.0f}, canvasSize};
    _toCanvas = Affine2{};
    FinishPlacement(canvasScale);
    Restamp(oldRect, oldToCanvas);
}

void RectTransform::Restamp(const Rect& oldRect, const Affine2& oldToCanvas) {
    // An unchanged result keeps its stamp, so children can keep their placement too. A new canvas
    // scale needs no stamp, since children compare the scale themselves.
    if (!Same(oldRect, _localRect) || !Same(oldToCanvas, _toCanvas)) _stamp = ++g_stamps;
}

void RectTransform::FinishPlacement(float canvasScale) {
    _toScreen = Affine2::Scale(canvasScale) * _toCanvas;
    _fromScreenStale = true;
    // The box round the mapped rectangle; without rotation or shear two corners give it.
    const auto bounds = [this](const Affine2& m) {
        // The minimum and maximum are still needed here, because a negative scale swaps the
        // corners.
        if (m.x.y == 0.0f && m.y.x == 0.0f) {
            const glm::vec2 a = m.Apply(_localRect.Min());
            const glm::vec2 b = m.Apply(_localRect.Max());
            return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
        }
        const glm::vec2 corners[4] = {_localRect.Min(), {_localRect.XMax(), _localRect.YMin()}, _localRect.Max(),
                                      {_localRect.XMin(), _localRect.YMax()}};
        glm::vec2 low(INFINITY), high(-INFINITY);
        for (const glm::vec2& c : corners) {
            const glm::vec2 p = m.Apply(c);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        return Rect::FromMinMax(low, high);
    };
    _canvasRect = bounds(_toCanvas);
    _screenRect = bounds(_toScreen);
}

}  // namespace ui
