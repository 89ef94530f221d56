/*
 * Turns a camera's pose and lens settings into left-handed view and projection matrices and a
 * pixel viewport. The view matrix takes its axes from Forward and Up, so the rotation alone
 * decides where the camera looks. TopDown fills in an orthographic camera for maps.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

glm::vec3 Camera::Forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

glm::vec3 Camera::Up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::mat4 Camera::ViewMatrix() const {
    return glm::lookAtLH(position, position + Forward(), Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // A zero or negative aspect, as from a drawable without height, falls back to square.
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    if (projection == ProjectionKind::Orthographic) {
        const float h = orthographicSize;
        const float w = h * safeAspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), safeAspect, nearPlane, farPlane);
}

PixelRect Camera::ViewportPixels(int drawableWidth, int drawableHeight) const {
    const auto px = [](float fraction, int size) {
        return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    // Edges are rounded, not sizes, so neighbours meet without a gap: halves of 101 pixels become
    // 0 to 51 and 51 to 101.
    const int left = px(viewport.x, drawableWidth);
    const int top = px(viewport.y, drawableHeight);
    const int right = px(viewport.x + viewport.width, drawableWidth);
    const int bottom = px(viewport.y + viewport.height, drawableHeight);
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Camera Camera::TopDown(const glm::vec3& center, float height, float halfSize) {
    Camera camera;
    camera.position = center + glm::vec3(0.0f, height, 0.0f);
    // A quarter turn about +X takes forward to -Y and up to +Z.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    camera.projection = ProjectionKind::Orthographic;
    camera.orthographicSize = halfSize;
    camera.nearPlane = 0.5f;
    // Reaches 200 units below the centre, whatever the height.
    camera.farPlane = height + 200.0f;
    camera.clear = ClearMode::SolidColor;
    camera.fog = false;
    camera.cullingMask = Layers::All;
    return camera;
}

}  // namespace render
