#pragma once
// Keeps a marker upright and turned towards the camera about the vertical axis.

#include <glm/glm.hpp>

#include "game/core/Engine.h"

namespace game {

class Billboard : public Component {
public:
    float rotationAngleOffset = 0.0f;           // degrees
    glm::vec3 rotationAxisOffset{0.0f, 1.0f, 0.0f};
    Ref<GameObject> target;                     // what the marker faces

    void Awake() override;
    void Update() override;
    // Looks for the scene's main camera when no target was given.
    void SetLookAtTarget();
    void RotateToCamera();
};

}  // namespace game
