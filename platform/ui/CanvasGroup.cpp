/*
 * Registers the group with its object's RectTransform, where Canvas::Enter reads it, and clears
 * that link on destruction.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ui {

void CanvasGroup::Awake() {
    _rect = RectTransform::Of(GetGameObject());
    _rect->_group = this;
}

void CanvasGroup::OnDestroy() {
    if (_rect && _rect->_group == this) _rect->_group = nullptr;
    _rect = nullptr;
}

}  // namespace ui
