#pragma once
// The six planes of a camera's view volume, for culling boxes.

#include <array>
#include <cmath>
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
    // The box round the view volume; false when the volume is unbounded.
    bool Hull(Bounds& hull) const {
        hull = _hull;
        return _hasHull;
    }
    // True when a box (given by its centre and half size) lies wholly behind one of the planes
    // in `planes`. The box is taken as inside its parent, so the other planes are not looked at.
    bool OutsideAny(const glm::vec3& center, const glm::vec3& half, uint8_t planes) const {
        uint8_t straddled = 0;
        return ClassifyBox(center, half, planes, straddled) == Containment::Outside;
    }
    // Classify for a box given by its centre and half size, testing only `planes` (none of
    // the hull or empty-box checks of the other form).
    Containment ClassifyBox(const glm::vec3& center, const glm::vec3& half, uint8_t planes, uint8_t& straddled) const {
        straddled = 0;
        while (planes != 0) {
            const int i = __builtin_ctz(planes);
            planes = static_cast<uint8_t>(planes & (planes - 1));
            const glm::vec4& p = _planes[static_cast<size_t>(i)];
            const glm::vec3& a = _absNormals[static_cast<size_t>(i)];
            const float distance = p.x * center.x + p.y * center.y + p.z * center.z + p.w;
            const float radius = a.x * half.x + a.y * half.y + a.z * half.z;
            if (distance < -radius) {
                straddled = 0;
                return Containment::Outside;
            }
            if (distance < radius) {
                straddled = static_cast<uint8_t>(straddled | (1u << i));
            }
        }
        return straddled != 0 ? Containment::Intersects : Containment::Inside;
    }
    // MayTouch for a box given by its centre and half size.
    bool MayTouchBox(const glm::vec3& center, const glm::vec3& half) const {
        if (!_hasHull) {
            return true;
        }
        return std::abs(center.x - _hullCenter.x) <= half.x + _hullHalf.x &&
               std::abs(center.y - _hullCenter.y) <= half.y + _hullHalf.y &&
               std::abs(center.z - _hullCenter.z) <= half.z + _hullHalf.z;
    }

private:
    std::array<glm::vec4, 6> _planes{};  // xyz normal pointing inwards, w distance
    std::array<glm::vec3, 6> _absNormals{};  // |normal| per plane, for a box's reach
    Bounds _hull;
    glm::vec3 _hullCenter{0.0f};
    glm::vec3 _hullHalf{0.0f};
    bool _hasHull = false;
};

}  // namespace render
