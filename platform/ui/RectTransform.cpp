#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SafeArea.h"

namespace ui {

RectTransform* RectTransform::Of(engine::GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return rt;
    return go.AddComponent<RectTransform>();
}

void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    _sizeDelta = offsetMax - offsetMin;
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
}

void RectTransform::StretchFill(float left, float top, float right, float bottom) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    SetOffsets({left, top}, {-right, -bottom});
}

void RectTransform::PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    _anchorMin = _anchorMax = _pivot = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
}

void RectTransform::SetSize(glm::vec2 size) { _sizeDelta = size - _parentSize * (_anchorMax - _anchorMin); }

bool RectTransform::IsLaidOut() const { return _canvas && _layoutPass == _canvas->LayoutPass(); }

void RectTransform::OnDestroy() {
    for (Graphic* g : _graphics) g->_rect = nullptr;
    _graphics.clear();
    if (_group) _group->_rect = nullptr;
    _group = nullptr;
    if (_safeArea) _safeArea->_rect = nullptr;
    _safeArea = nullptr;
}

void RectTransform::Place(const Rect& parentRect, const Affine2& parentToCanvas, const Affine2& canvasToScreen,
                          Canvas* canvas) {
    _canvas = canvas;
    _parentSize = parentRect.size;
    if (_safeArea) _safeArea->Apply(*this, parentRect, parentToCanvas, canvasToScreen);
    const glm::vec2 aMin = parentRect.position + parentRect.size * _anchorMin;
    const glm::vec2 aMax = parentRect.position + parentRect.size * _anchorMax;
    const glm::vec2 size = (aMax - aMin) + _sizeDelta;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
    _localRect = {-_pivot * size, size};

    const engine::Transform& t = GetTransform();
    const glm::quat& q = t.LocalRotation();
    const float angle = q.z == 0.0f ? 0.0f : 2.0f * std::atan2(q.z, q.w);  // most of the interface stands upright
    const glm::vec2 scale = glm::vec2(t.LocalScale()) * _feedbackScale;
    _toCanvas = parentToCanvas * Affine2::TRS(pivotPoint, angle, scale);
    FinishPlacement(canvasToScreen);
}

void RectTransform::PlaceAsRoot(glm::vec2 canvasSize, const Affine2& canvasToScreen, Canvas* canvas) {
    _canvas = canvas;
    _parentSize = canvasSize;
    _localRect = {{0.0f, 0.0f}, canvasSize};
    _toCanvas = Affine2{};
    FinishPlacement(canvasToScreen);
}

void RectTransform::FinishPlacement(const Affine2& canvasToScreen) {
    _toScreen = canvasToScreen * _toCanvas;
    // The box round the mapped rectangle; without rotation or shear two corners give it.
    const auto bounds = [this](const Affine2& m) {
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
