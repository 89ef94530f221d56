#include "platform/ui/UiTypes.h"

#include <cmath>

namespace ui {

Affine2 Affine2::Inverse() const {
    const float det = x.x * y.y - y.x * x.y;
    if (std::fabs(det) < 1e-12f) return {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    const glm::vec2 ix(y.y / det, -x.y / det);
    const glm::vec2 iy(-y.x / det, x.x / det);
    return {ix, iy, -(ix * origin.x + iy * origin.y)};
}

bool Affine2::IsAxisAligned() const {
    constexpr float kEps = 1e-5f;
    return (std::fabs(x.y) < kEps && std::fabs(y.x) < kEps) || (std::fabs(x.x) < kEps && std::fabs(y.y) < kEps);
}

Affine2 Affine2::TRS(glm::vec2 translation, float radians, glm::vec2 scale) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // y is down, so a positive angle turns +x towards +y: clockwise as seen on screen.
    return {glm::vec2(c, s) * scale.x, glm::vec2(-s, c) * scale.y, translation};
}

}  // namespace ui
