#pragma once
// A full-screen black veil over the race screen, dark for a moment while the car is put back
// on the road. Hidden (and drawn at no cost) while clear; it never catches the pointer.

#include "game/core/Engine.h"

namespace ui {
class Image;
}

namespace game {

class RecoveryFade : public Component {
public:
    static RecoveryFade* Build(Transform& parent);

    // 0 clear .. 1 black.
    void SetDarkness(float darkness);
    float Darkness() const { return _darkness; }

    Ref<ui::Image> veil;

private:
    float _darkness = 0.0f;
};

}  // namespace game
