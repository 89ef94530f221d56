/*
 * Turns its object about the vertical axis towards a target. The target is looked up once on
 * waking if none is set, and the rotation is recomputed on each update.
 */
#include "game/missions/Billboard.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Find.h"
#include "platform/render/RenderSystem.h"

namespace game {

void Billboard::Awake() { SetLookAtTarget(); }

void Billboard::Update() { RotateToCamera(); }

void Billboard::SetLookAtTarget() {
    if (target) return;
    // The main view is the camera drawn first.
    render::CameraComponent* main = nullptr;
    // The lowest depth wins; the strict comparison keeps the first camera found on a tie.
    for (render::CameraComponent* c : engine::FindObjectsOfType<render::CameraComponent>()) {
        if (!main || c->depth < main->depth) main = c;
    }
    if (main) target = &main->GetGameObject();
}

void Billboard::RotateToCamera() {
    const GameObject* t = target.Get();
    if (!t) return;
    glm::vec3 d = t->GetTransform().Position() - GetTransform().Position();
    d.y = 0.0f;
    // With the target straight above or below there is no horizontal direction to normalize, so
    // the last rotation stays.
    if (glm::dot(d, d) < 1e-8f) return;
    const glm::vec3 axis = glm::dot(rotationAxisOffset, rotationAxisOffset) > 0.0f ? glm::normalize(rotationAxisOffset)
                                                                                    : glm::vec3(0.0f, 1.0f, 0.0f);
    // The right-hand quaternion acts first, so the offset turns the marker about its own axis
    // before it is aimed.
    GetTransform().SetRotation(engine::LookRotation(glm::normalize(d)) *
                               glm::angleAxis(glm::radians(rotationAngleOffset), axis));
}

}  // namespace game
