/*
 * Packs rectangles into square pages, left to right along a shelf, opening the next shelf below
 * the tallest item when the row is full. Allocate tries the pages in order and adds one when none
 * has room; WriteAlpha then copies pixels in and grows the page's dirty rectangle, which TakeDirty
 * hands out and resets. Clear restarts the packing, so regions obtained before it must not be
 * written or drawn afterwards.
 */
#include "platform/ui/Atlas.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {
constexpr int kGutter = 1;  // transparent pixels between neighbours
constexpr int kWhiteSize = 4;
}  // namespace

Atlas::Atlas(int pageSize, int maxPages) : _pageSize(std::max(64, pageSize)), _maxPages(std::max(1, maxPages)) {
    // With no pages yet, this creates page 0 and its white block, and leaves the generation at 2.
    Clear();
}

void Atlas::AddPage() {
    Page page;
    page.alpha.assign(static_cast<size_t>(_pageSize) * static_cast<size_t>(_pageSize), 0);
    page.dirty = {0, 0, _pageSize, _pageSize};
    _pages.push_back(std::move(page));
}

void Atlas::Clear() {
    if (_pages.empty()) {
        AddPage();
    } else {
        _pages.resize(1);
        Page& first = _pages.front();
        std::fill(first.alpha.begin(), first.alpha.end(), uint8_t{0});
        first.shelfY = first.shelfHeight = first.cursorX = 0;
        // The whole page counts as changed, because the zeroed pixels must replace what was
        // uploaded before.
        first.dirty = {0, 0, _pageSize, _pageSize};
    }
    ++_generation;
    const std::vector<uint8_t> white(kWhiteSize * kWhiteSize, 255);
    // Dereferenced unchecked: page 0 is empty here and at least 64 pixels wide, while the block
    // needs 4 + 2 = 6.
    _white = *AllocateOn(0, kWhiteSize, kWhiteSize);
    WriteAlpha(_white, white.data(), kWhiteSize);
}

// On an empty 64-pixel page, 30 x 10 items take 32 x 12 each with their gutters: two land at x 1
// and 33, and the third opens a shelf at y 12 and lands at (1, 13).
std::optional<Atlas::Region> Atlas::AllocateOn(int pageIndex, int width, int height) {
    Page& page = _pages[static_cast<size_t>(pageIndex)];
    const int w = width + 2 * kGutter;
    const int h = height + 2 * kGutter;
    if (w > _pageSize || h > _pageSize) return std::nullopt;
    if (page.cursorX + w > _pageSize) {
        // A closed shelf is not revisited, so the width left at its end stays unused until Clear.
        page.shelfY += page.shelfHeight;
        page.shelfHeight = 0;
        page.cursorX = 0;
    }
    if (page.shelfY + h > _pageSize) return std::nullopt;
    Region r{pageIndex, page.cursorX + kGutter, page.shelfY + kGutter, width, height};
    page.cursorX += w;
    // The open shelf may still grow taller, since nothing has been placed below it yet.
    page.shelfHeight = std::max(page.shelfHeight, h);
    return r;
}

bool Atlas::FitsOnAPage(int width, int height) const {
    return width + 2 * kGutter <= _pageSize && height + 2 * kGutter <= _pageSize;
}

std::optional<Atlas::Region> Atlas::Allocate(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    for (int i = 0; i < PageCount(); ++i) {
        if (auto r = AllocateOn(i, width, height)) return r;
    }
    if (PageCount() >= _maxPages) return std::nullopt;
    AddPage();
    return AllocateOn(PageCount() - 1, width, height);
}

void Atlas::WriteAlpha(const Region& region, const uint8_t* alpha, int stride) {
    Page& page = _pages[static_cast<size_t>(region.page)];
    for (int row = 0; row < region.height; ++row) {
        uint8_t* dst = page.alpha.data() + static_cast<size_t>(region.y + row) * static_cast<size_t>(_pageSize) +
                       static_cast<size_t>(region.x);
        std::memcpy(dst, alpha + static_cast<size_t>(row) * static_cast<size_t>(stride), static_cast<size_t>(region.width));
    }
    MarkDirty(page, {region.x, region.y, region.width, region.height});
}

void Atlas::MarkDirty(Page& page, const render::PixelRect& rect) {
    if (page.dirty.IsEmpty()) {
        page.dirty = rect;
        return;
    }
    // Grows to the box around both: {0, 0, 4, 4} and {10, 2, 6, 6} give {0, 0, 16, 8}, unwritten
    // pixels between them included.
    const int x0 = std::min(page.dirty.x, rect.x);
    const int y0 = std::min(page.dirty.y, rect.y);
    const int x1 = std::max(page.dirty.x + page.dirty.width, rect.x + rect.width);
    const int y1 = std::max(page.dirty.y + page.dirty.height, rect.y + rect.height);
    page.dirty = {x0, y0, x1 - x0, y1 - y0};
}

render::PixelRect Atlas::TakeDirty(int page) {
    if (page < 0 || page >= PageCount()) return {};
    const render::PixelRect d = _pages[static_cast<size_t>(page)].dirty;
    _pages[static_cast<size_t>(page)].dirty = {};
    return d;
}

glm::vec4 Atlas::Uv(const Region& region, float inset) const {
    const float s = static_cast<float>(_pageSize);
    // For x 1, width 4 and inset 0.5 on a 1024 page, u runs from 1.5 / 1024 to 4.5 / 1024.
    return {(static_cast<float>(region.x) + inset) / s, (static_cast<float>(region.y) + inset) / s,
            (static_cast<float>(region.x + region.width) - inset) / s,
            (static_cast<float>(region.y + region.height) - inset) / s};
}

glm::vec2 Atlas::UvOfPixel(const Region& region, glm::vec2 pixel) const {
    const float s = static_cast<float>(_pageSize);
    return {(static_cast<float>(region.x) + pixel.x) / s, (static_cast<float>(region.y) + pixel.y) / s};
}

}  // namespace ui
