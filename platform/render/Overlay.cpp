/*
 * Converts a quad given by position, size and rotation into the four-corner form that RendererCore
 * queues.
 */
#include "platform/render/Overlay.h"

#include <cmath>

namespace render {

OverlayCorners OverlayCorners::FromQuad(const OverlayQuad& quad) {
    OverlayCorners corners;
    // The pivot is a fraction of the size: position (10, 20), size (100, 40) and pivot (0.5, 0.5)
    // give (60, 40).
    const glm::vec2 pivot = quad.position + quad.size * quad.pivot;
    const std::array<glm::vec2, 4> local{quad.position, quad.position + glm::vec2(quad.size.x, 0.0f),
                                         quad.position + quad.size, quad.position + glm::vec2(0.0f, quad.size.y)};
    const float c = std::cos(quad.rotation);
    const float s = std::sin(quad.rotation);
    for (int i = 0; i < 4; ++i) {
        // An unrotated quad takes its corners unchanged, which avoids rounding from subtracting
        // and re-adding the pivot.
        const glm::vec2 d = local[i] - pivot;
        // With y pointing down this turns clockwise for a positive angle.
        corners.positions[i] = quad.rotation == 0.0f ? local[i] : pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        corners.colors[i] = quad.color;
    }
    // Same corner order as the positions: top-left, top-right, bottom-right, bottom-left.
    corners.uvs = {glm::vec2(quad.uv.x, quad.uv.y), glm::vec2(quad.uv.z, quad.uv.y), glm::vec2(quad.uv.z, quad.uv.w),
                   glm::vec2(quad.uv.x, quad.uv.w)};
    corners.texture = quad.texture;
    corners.clip = quad.clip;
    corners.clipRect = quad.clipRect;
    return corners;
}

}  // namespace render
