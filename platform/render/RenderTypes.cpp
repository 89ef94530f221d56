/*
 * Arithmetic for boxes and rectangles, used for culling, viewports and overlay clipping.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

Bounds Bounds::Empty() {
    const float inf = std::numeric_limits<float>::infinity();
    // Reversed infinities make the first encapsulated point become both min and max.
    return Bounds{glm::vec3(inf), glm::vec3(-inf)};
}

void Bounds::Encapsulate(const glm::vec3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other) {
    // A box counts as empty when a single axis is reversed; its other axes could still widen this
    // box.
    if (other.IsEmpty()) {
        return;
    }
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // An empty box has infinite corners, whose centre would come out as NaN.
    if (IsEmpty()) {
        return *this;
    }
    // Centre and half extents: the new half extent is |M| times the old one (per axis).
    const glm::vec3 center = Center();
    const glm::vec3 half = Size() * 0.5f;
    const glm::vec3 newCenter = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 newHalf(0.0f);
    for (int row = 0; row < 3; ++row) {
        // glm indexes column first, so this walks along one row of the matrix. A quarter turn
        // about z takes half extents (2, 1, 1) to (1, 2, 1).
        newHalf[row] = std::abs(m[0][row]) * half.x + std::abs(m[1][row]) * half.y +
                       std::abs(m[2][row]) * half.z;
    }
    return Bounds{newCenter - newHalf, newCenter + newHalf};
}

ViewportRect ViewportRect::FromPixels(float x, float y, float width, float height, int screenWidth,
                                      int screenHeight) {
    // At least 1, so a minimised window does not divide by zero. 320 pixels of 1280 give 0.25.
    const float w = static_cast<float>(std::max(screenWidth, 1));
    const float h = static_cast<float>(std::max(screenHeight, 1));
    return ViewportRect{x / w, y / h, width / w, height / h};
}

PixelRect PixelRect::Intersection(const PixelRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    // Rectangles that do not meet give size 0, not a negative one: spans 0..10 and 20..30 yield
    // left 20, right 10, width 0.
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace render
