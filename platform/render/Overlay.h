#pragma once
// 2D overlay quads for the interface, in pixels of the drawable: origin at the top-left
// corner, y down. Quads are drawn after the 3D views, in the order they were submitted.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderTypes.h"

namespace render {

struct OverlayQuad {
    glm::vec2 position{0.0f};  // top-left corner before rotation
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    TextureId texture;             // none: plain colour
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top-left), u1, v1 (bottom-right)
    float rotation = 0.0f;         // radians, clockwise on screen, about the pivot
    glm::vec2 pivot{0.5f, 0.5f};   // fractions of the quad
    bool clip = false;             // when set, only pixels inside clipRect are drawn
    PixelRect clipRect;
};

// A quad given by its corners (for any transform the interface computes).
// Corner order: top-left, top-right, bottom-right, bottom-left.
struct OverlayCorners {
    std::array<glm::vec2, 4> positions{};
    std::array<glm::vec2, 4> uvs{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    std::array<glm::vec4, 4> colors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    TextureId texture;
    bool clip = false;
    PixelRect clipRect;

    static OverlayCorners FromQuad(const OverlayQuad& quad);
};

}  // namespace render
