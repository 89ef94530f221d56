#pragma once
// The 3D scene behind the menu: the player's car on a turntable in a small evening plaza,
// seen by a slowly drifting camera.

#include "game/core/Engine.h"

namespace game {

class MenuBackdrop : public Component {
public:
    void Awake() override;
    void Update() override;

    float turnSpeed = 12.0f;  // degrees per second

private:
    Ref<GameObject> _turntable;
    Ref<GameObject> _camera;
    float _time = 0.0f;
};

}  // namespace game
