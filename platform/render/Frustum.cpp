#include "platform/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace render {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the clip planes (left, right, bottom, top, near, far).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& plane : _planes) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) {
            plane /= length;
        }
    }
    for (size_t i = 0; i < _planes.size(); ++i) {
        _absNormals[i] = glm::abs(glm::vec3(_planes[i]));
    }
    // The corners of the clip cube taken back to the world give a box round the whole volume:
    // anything that misses it is outside without a plane test. A matrix that cannot be
    // inverted (or maps a corner to infinity) leaves the hull open.
    const glm::mat4 inverse = glm::inverse(m);
    Bounds hull = Bounds::Empty();
    bool finite = true;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
        const glm::vec4 p = inverse * ndc;
        if (!(std::abs(p.w) > 1e-12f)) {
            finite = false;
            break;
        }
        const glm::vec3 corner = glm::vec3(p) / p.w;
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) {
            finite = false;
            break;
        }
        hull.Encapsulate(corner);
    }
    _hasHull = finite;
    if (finite) {
        _hull = hull;
        _hullCenter = hull.Center();
        _hullHalf = hull.Size() * 0.5f;
    }
}

bool Frustum::MayTouch(const Bounds& box) const {
    if (!_hasHull) {
        return true;
    }
    return box.min.x <= _hull.max.x && box.max.x >= _hull.min.x && box.min.y <= _hull.max.y &&
           box.max.y >= _hull.min.y && box.min.z <= _hull.max.z && box.max.z >= _hull.min.z;
}

Containment Frustum::Classify(const Bounds& box) const {
    uint8_t straddled = 0;
    return Classify(box, kAllPlanes, straddled);
}

Containment Frustum::Classify(const Bounds& box, uint8_t planes, uint8_t& straddled) const {
    straddled = 0;
    if (box.IsEmpty() || (planes == kAllPlanes && !MayTouch(box))) {
        return Containment::Outside;
    }
    return ClassifyBox(box.Center(), box.Size() * 0.5f, planes, straddled);
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const auto& plane : _planes) {
        if (glm::dot(glm::vec3(plane), point) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace render
