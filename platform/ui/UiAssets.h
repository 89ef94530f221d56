#pragma once
// Everything the interface rasterises, in one place: the atlas, the fonts, the procedural
// sprites and the glyph cache. The game uses the shared instance; tests may make their own.
//
// When the atlas runs full, requests fail for the rest of the frame and Overflowed() turns
// true; the renderer bridge then calls ResetAtlas() and builds the frame again.

#include <optional>
#include <unordered_map>

#include "platform/ui/Atlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprites.h"

namespace ui {

struct GlyphRaster {
    Atlas::Region region;
    int x0 = 0;  // bitmap top-left relative to the pen on the baseline, pixels
    int y0 = 0;
    bool empty = true;  // nothing to draw (a space)
};

class UiAssets {
public:
    // Glyphs are rasterised at most this many pixels per em; larger text is scaled up.
    static constexpr int kMaxGlyphPixels = 320;

    UiAssets();
    static UiAssets& Shared();

    Atlas& GetAtlas() { return _atlas; }
    FontLibrary& Fonts() { return _fonts; }

    std::optional<SpriteFrame> Sprite(const SpriteSpec& spec, glm::vec2 pixels, float pixelsPerUnit);
    // A glyph of a face at a whole pixel size; none when the atlas is full or the face missing.
    const GlyphRaster* Glyph(FontStyle style, int glyph, int pixelSize);

    bool Overflowed() const { return _overflowed; }
    // Empties the atlas and every cache.
    void ResetAtlas();

private:
    Atlas _atlas;
    FontLibrary _fonts;
    SpriteLibrary _sprites;
    std::unordered_map<uint64_t, GlyphRaster> _glyphs;
    bool _overflowed = false;
};

}  // namespace ui
