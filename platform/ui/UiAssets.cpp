/*
 * Caches rasterised sprites and glyphs in one shared atlas. Sprite requests go to _sprites, which
 * is built on _atlas; a glyph is looked up by key and, on a miss, rasterised from its font face
 * and copied into the atlas. Either path can set _overflowed, which stays true until ResetAtlas.
 */
#include "platform/ui/UiAssets.h"

#include <algorithm>

namespace ui {

UiAssets::UiAssets() : _atlas(1024, 4), _sprites(_atlas) {}

UiAssets& UiAssets::Shared() {
    static UiAssets assets;
    return assets;
}

std::optional<SpriteFrame> UiAssets::Sprite(const SpriteSpec& spec, glm::vec2 pixels, float pixelsPerUnit) {
    auto frame = _sprites.Get(spec, pixels, pixelsPerUnit);
    // Sprite rasters are capped well below a page, so a miss means the atlas is full.
    if (!frame) _overflowed = true;
    return frame;
}

const GlyphRaster* UiAssets::Glyph(FontStyle style, int glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxGlyphPixels);
    // Style starts at bit 48, size takes bits 32 to 47 and glyph the low 32. The inner uint32_t
    // cast keeps a negative glyph from sign-extending over the other fields.
    const uint64_t key = (static_cast<uint64_t>(style) << 48) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) |
                         static_cast<uint64_t>(static_cast<uint32_t>(glyph));
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) return &found->second;
    const FontFace* face = _fonts.Face(style);
    if (!face) return nullptr;
    const FontFace::Bitmap bitmap = face->Rasterize(glyph, pixelSize);
    GlyphRaster raster;
    raster.x0 = bitmap.x0;
    raster.y0 = bitmap.y0;
    if (bitmap.width > 0) {
        const auto region = _atlas.Allocate(bitmap.width, bitmap.height);
        if (!region) {
            // Only a full atlas is worth starting afresh; an oversized bitmap never fits.
            if (_atlas.FitsOnAPage(bitmap.width, bitmap.height)) _overflowed = true;
            return nullptr;
        }
        _atlas.WriteAlpha(*region, bitmap.alpha.data(), bitmap.width);
        raster.region = *region;
        raster.empty = false;
    }
    // Map elements do not move on a rehash, so returned pointers last until ResetAtlas. Empty
    // glyphs are cached too.
    return &_glyphs.emplace(key, raster).first->second;
}

void UiAssets::ResetAtlas() {
    // Cached regions refer to atlas space, so the caches must be emptied together with it.
    _atlas.Clear();
    _sprites.Clear();
    _glyphs.clear();
    _overflowed = false;
}

}  // namespace ui
