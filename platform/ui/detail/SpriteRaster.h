#pragma once
// Rasterises the procedural sprites into coverage bitmaps. Every shape is a signed-distance
// function evaluated at pixel centres, so edges are anti-aliased at any size.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui::detail {

struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// A rounded rectangle filling a (2r + 2) square, meant to be drawn nine-sliced with border r.
AlphaBitmap RasterRounded(int radius);
// A soft rounded rectangle: the shape edge lies `blur` pixels inside the bitmap edge and fades
// over 2 * blur; the border for slicing is 2 * blur + radius.
AlphaBitmap RasterShadow(int blur, int radius);
AlphaBitmap RasterCircle(int size);
AlphaBitmap RasterRing(int size, float thickness);
// Opaque at the top (or left) to clear at the bottom (or right).
AlphaBitmap RasterGradient(bool horizontal);

int IconCount();
const char* IconName(int icon);
int IconIndex(std::string_view name);  // -1 when unknown
AlphaBitmap RasterIcon(int icon, int size);

}  // namespace ui::detail
