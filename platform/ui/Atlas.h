#pragma once
// Pages of coverage that hold every rasterised glyph and sprite of the interface, packed in
// shelves: one byte a pixel, uploaded as an Alpha8 texture that reads as white with that
// alpha, so linear filtering never darkens edges and one texture serves text and images alike
// (one draw for a whole screen). The renderer bridge uploads the rows that changed.
//
// When the pages are full, Allocate fails; the owner then calls Clear() and rasterises again.
// Generation() changes on every Clear(), so regions handed out earlier can be recognised as
// stale.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/RenderTypes.h"

namespace ui {

class Atlas {
public:
    struct Region {
        int page = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit Atlas(int pageSize = 1024, int maxPages = 4);

    int PageSize() const { return _pageSize; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    uint32_t Generation() const { return _generation; }

    // Space for width x height pixels with a transparent gutter around it; none when full.
    std::optional<Region> Allocate(int width, int height);
    // Whether such an item fits on an empty page at all.
    bool FitsOnAPage(int width, int height) const;
    // Copies coverage values (one byte per pixel, `stride` bytes per row) into a region.
    void WriteAlpha(const Region& region, const uint8_t* alpha, int stride);
    // A small block of opaque white for plain colour quads (on page 0, always there).
    const Region& White() const { return _white; }
    // Texture coordinates of a region: u0, v0 (top-left), u1, v1. `inset` shrinks it by that
    // many pixels on each side (half a texel keeps stretched edges from sampling neighbours).
    glm::vec4 Uv(const Region& region, float inset = 0.0f) const;
    glm::vec2 UvOfPixel(const Region& region, glm::vec2 pixel) const;  // pixel inside the region

    // A page's coverage, PageSize() bytes a row (render::TextureFormat::Alpha8).
    const std::vector<uint8_t>& Pixels(int page) const { return _pages[static_cast<size_t>(page)].alpha; }
    // The part of a page written since the last call (empty when nothing changed).
    render::PixelRect TakeDirty(int page);

    // Empties every page (keeping page 0 and its white block) and bumps the generation.
    void Clear();

private:
    struct Page {
        std::vector<uint8_t> alpha;
        int shelfY = 0;       // top of the open shelf
        int shelfHeight = 0;  // tallest item on it
        int cursorX = 0;
        render::PixelRect dirty;
    };
    void AddPage();
    void MarkDirty(Page& page, const render::PixelRect& rect);
    std::optional<Region> AllocateOn(int pageIndex, int width, int height);

    int _pageSize;
    int _maxPages;
    uint32_t _generation = 1;
    std::vector<Page> _pages;
    Region _white;
};

}  // namespace ui
