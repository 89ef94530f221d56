#pragma once
// A small state animator for interface elements: each state gives a target anchored position,
// scale and colour (sentinels mean "leave it"), an easing, a duration and whether the element
// stays active in that state.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace ui {
class Image;
class RectTransform;
}  // namespace ui

namespace game {

class VUIAnimator : public Component {
public:
    static constexpr float TIME_DEFAULT = 0.3f;

    struct State {
        float time = TIME_DEFAULT;
        glm::vec2 pos{-1.0f, -1.0f};          // (-1, -1): no position change
        glm::vec3 scale{-1.0f, -1.0f, -1.0f};  // (-1, -1, -1): no scale change
        glm::vec4 color{0.0f};                // (0, 0, 0, 0): no colour change
        tween::Ease ease = tween::Ease::OutQuad;
        bool active = true;
        glm::vec3 posWorld{0.0f};
    };

    VUIAnimator();
    ~VUIAnimator() override;

    void SetState(int stateAnimator);
    void Animation(int x);
    int CurrentState() const { return state; }
    // Snaps every animator of that group name to its state 0 at once.
    static void SetDefault(const std::string& nameAnim);

    void OnEnable() override;

    bool isScene = true;
    std::string nameAnimator;
    std::vector<State> stateList;

private:
    int state = 0;
    bool _taken = false;
    Ref<ui::Image> image;
    Ref<ui::RectTransform> rectTrans;
    tween::Tween posTween;
    tween::Tween scaleTween;
    tween::Tween colorTween;
};

}  // namespace game
