#pragma once
// A short message that fades in, stays and fades out, on real time (it keeps running while the
// game is paused for an advertisement).

#include <string>

#include "game/core/Engine.h"

namespace ui {
class CanvasGroup;
class Label;
}  // namespace ui

namespace game {

class CustomToast : public Component {
public:
    void Start() override;
    void Show(const std::string& message);
    static CustomToast* Build(Transform& parent);

    Ref<ui::CanvasGroup> canvasGroup;
    Ref<ui::Label> text;
    float showTime = 0.8f;
    float animaTime = 0.2f;
};

}  // namespace game
