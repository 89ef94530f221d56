#pragma once
// The six planes of a camera's view volume, for culling boxes.

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderTypes.h"

namespace render {

enum class Containment { Outside = 0, Intersects = 1, Inside = 2 };

class Frustum {
public:
    Frustum() = default;
    // From a projection * view matrix with OpenGL clip depth (-w..w).
    explicit Frustum(const glm::mat4& viewProjection);

    static constexpr uint8_t kAllPlanes = 0x3F;

    Containment Classify(const Bounds& box) const;
    // Tests only the planes in `planes` (a box inside a parent needs only the planes the
    // parent straddles) and reports the ones this box straddles.
    Containment Classify(const Bounds& box, uint8_t planes, uint8_t& straddled) const;
    bool IsVisible(const Bounds& box) const { return Classify(box) != Containment::Outside; }
    bool Contains(const glm::vec3& point) const;
    // False when the box misses the box round the view volume (then it is surely outside).
    bool MayTouch(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> _planes{};  // xyz normal pointing inwards, w distance
    Bounds _hull;
    bool _hasHull = false;
};

}  // namespace render
