#pragma once
// What the canvases draw in one frame: quads in screen pixels (y down), in drawing order, with
// the atlas page they sample. The renderer bridge turns them into overlay quads.

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace ui {

struct DrawQuad {
    // Corners: top-left, top-right, bottom-right, bottom-left (as the element sees them).
    std::array<glm::vec2, 4> positions{};
    std::array<glm::vec2, 4> uvs{};
    std::array<Color, 4> colors{};
    int page = 0;
    bool clip = false;
    render::PixelRect clipRect;
};

struct DrawList {
    std::vector<DrawQuad> quads;
    // The quads of the keyboard focus mark, when one was drawn (focusMarkCount > 0).
    std::size_t focusMarkFirst = 0;
    std::size_t focusMarkCount = 0;
    void Clear() {
        quads.clear();
        focusMarkFirst = focusMarkCount = 0;
    }
};

}  // namespace ui
