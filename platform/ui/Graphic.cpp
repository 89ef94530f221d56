/*
 * Enters a graphic in its rect transform's list once, whether Awake or GetRectTransform comes
 * first, and takes it out on destruction so no dangling pointer stays there.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ui {

RectTransform& Graphic::GetRectTransform() {
    if (!_rect) Awake();
    return *_rect;
}

void Graphic::Awake() {
    if (_rect) return;
    _rect = RectTransform::Of(GetGameObject());
    _rect->_graphics.push_back(this);
}

void Graphic::OnDestroy() {
    if (!_rect) return;
    auto& list = _rect->_graphics;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _rect = nullptr;
}

}  // namespace ui
