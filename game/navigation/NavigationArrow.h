#pragma once
// A marker that turns smoothly toward its target about world up, at most 80 degrees a second,
// and leans its nose up a little.

#include "game/core/Engine.h"

namespace game {

class NavigationArrow : public Component {
public:
    static constexpr float kTurnSpeed = 80.0f;  // degrees per second
    static constexpr float kTilt = -10.0f;      // degrees about the local right axis

    Ref<GameObject> currentTarget;  // the object whose transform is pointed at

    void UpdateTarget(Transform* newTarget);
    void Update() override;
    // One turning step of `deltaTime` seconds; Update calls it with the frame time.
    void Turn(float deltaTime);

    // A template of an arrow object: this component and, when a renderer runs, a flat arrow mesh.
    static engine::TemplatePtr MakeTemplate();
};

}  // namespace game
