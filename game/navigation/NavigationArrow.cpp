/*
 * Turns an object about the vertical towards its target by a limited angle a frame, then leans it.
 * Turn levels the rotation, finds the heading, steps towards it and tilts last. The heading is not
 * stored apart: it is read back from the object's own rotation each frame.
 */
#include "game/navigation/NavigationArrow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"

namespace game {

namespace {

const glm::vec3 kWorldUp(0.0f, 1.0f, 0.0f);

// The shortest rotation taking direction `from` onto `to` (both unit length). Opposite
// directions turn about world up when they are level, so a level arrow yaws instead of rolling.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::dot(from, to);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = std::fabs(glm::dot(from, kWorldUp)) < 0.9f ? kWorldUp : glm::vec3(1, 0, 0);
        // Opposite vectors have no usable cross product, so an axis is chosen and only its part at
        // right angles to `from` is kept. For `from` along +z that is world up, a pure yaw.
        axis = glm::normalize(glm::cross(glm::cross(from, axis), from));
        return glm::angleAxis(glm::pi<float>(), axis);
    }
    const glm::vec3 axis = glm::normalize(glm::cross(from, to));
    return glm::angleAxis(std::acos(std::clamp(d, -1.0f, 1.0f)), axis);
}

// Turns `from` toward `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence the absolute value.
    const float dot = std::min(std::fabs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(dot));
    if (angle <= 1e-4f) return to;
    // With 90 degrees to go and 2 allowed, this goes 2/90 of the way. The cap at 1 prevents
    // overshoot.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

}  // namespace

void NavigationArrow::UpdateTarget(Transform* newTarget) {
    currentTarget = newTarget ? &newTarget->GetGameObject() : nullptr;
}

void NavigationArrow::Update() { Turn(Time::DeltaTime()); }

void NavigationArrow::Turn(float deltaTime) {
    GameObject* target = currentTarget.Get();
    if (!target) return;
    Transform& t = GetTransform();
    glm::quat rotation = t.Rotation();

    // Level first: this also removes last frame's tilt, so the tilt never accumulates.
    rotation = FromToRotation(glm::normalize(rotation * kWorldUp), kWorldUp) * rotation;

    glm::vec3 d = target->GetTransform().Position() - t.Position();
    d -= glm::dot(d, kWorldUp) * kWorldUp;
    glm::quat desired = rotation;
    // A target straight above or below has no heading, and normalizing a zero vector would spoil
    // the rotation; the arrow then keeps its heading.
    if (glm::dot(d, d) > 1e-12f) {
        const glm::vec3 forward = glm::normalize(rotation * glm::vec3(0, 0, 1));
        desired = FromToRotation(forward, glm::normalize(d)) * rotation;
    }
    // At 0.02 s a frame the limit is 1.6 degrees.
    rotation = RotateTowards(rotation, desired, kTurnSpeed * deltaTime);
    // Multiplied on the right, the tilt is about the arrow's own right axis. It comes after the
    // limited step, so it is always applied in full.
    rotation = rotation * glm::angleAxis(glm::radians(kTilt), glm::vec3(1, 0, 0));
    t.SetRotation(rotation);
}

engine::TemplatePtr NavigationArrow::MakeTemplate() {
    return std::make_shared<engine::Template>("NavigationArrow", [](GameObject& root) {
        root.AddComponent<NavigationArrow>();
        render::RenderSystem* rs = render::RenderSystem::Current();
        // Without a renderer the object still turns, but has no mesh.
        if (!rs) return;
        auto* r = root.AddComponent<render::MeshRenderer>();
        r->mesh = rs->Mesh("navigation_arrow", [] { return render::shapes::Arrow(2.4f, 1.4f, 0.25f); });
        r->material = render::Material::Unlit(glm::vec4(1.0f, 0.8f, 0.1f, 1.0f));
    });
}

}  // namespace game
