#pragma once
// Tweens of interface properties, ready to chain (ease, delay, completion). Each one targets
// the component (tween::TweenManager::KillTarget(&component) stops it) and stops by itself once
// the component is destroyed.
//
//   ui::FadeTo(group, 1.0f, 0.25f).SetEase(tween::Ease::OutQuad);
//   ui::ScaleTo(panel.GetTransform(), glm::vec3(1.0f), 0.3f).SetEase(tween::Ease::OutBack);

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/TweenManager.h"
#include "platform/ui/UiTypes.h"

namespace engine {
class Transform;
}

namespace ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

tween::Tween FadeTo(CanvasGroup& group, float alpha, float seconds,
                    tween::TweenManager& tweens = tween::TweenManager::Instance());
tween::Tween FadeTo(Graphic& graphic, float alpha, float seconds,
                    tween::TweenManager& tweens = tween::TweenManager::Instance());
tween::Tween ColorTo(Graphic& graphic, const Color& color, float seconds,
                     tween::TweenManager& tweens = tween::TweenManager::Instance());
tween::Tween MoveTo(RectTransform& rect, glm::vec2 anchoredPosition, float seconds,
                    tween::TweenManager& tweens = tween::TweenManager::Instance());
tween::Tween SizeTo(RectTransform& rect, glm::vec2 sizeDelta, float seconds,
                    tween::TweenManager& tweens = tween::TweenManager::Instance());
// The Transform's local scale; the target token is the transform.
tween::Tween ScaleTo(engine::Transform& transform, const glm::vec3& scale, float seconds,
                     tween::TweenManager& tweens = tween::TweenManager::Instance());
tween::Tween FillTo(Image& image, float amount, float seconds,
                    tween::TweenManager& tweens = tween::TweenManager::Instance());
tween::Tween ValueTo(Slider& slider, float value, float seconds,
                     tween::TweenManager& tweens = tween::TweenManager::Instance());

}  // namespace ui
