/*
 * Turns a label's text and settings into glyph quads. Setters only mark cached results stale; the
 * work happens when a layout is asked for. Populate takes text through three caches: styled runs
 * from Styled, a TextLayout from LayoutFor, and atlas rasters looked up per glyph. Each cache has
 * its own validity test, so a new setting re-lays the text without parsing it again, and a new
 * pixel scale fetches rasters again without a new layout. LayoutFor raises a serial on each
 * rebuild, which is how the raster cache notices that its glyph list is out of date.
 */
#include "platform/ui/TextGraphic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAssets.h"

namespace ui {

namespace {
// Whole pixel size at which a glyph is rasterised: 0.3 rounds to 0 and is raised to 1, and large
// sizes stop at kMaxGlyphPixels. Raster lookup and drawing must both use it, or the scale in
// Populate would not match the bitmap.
int RasterSize(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, UiAssets::kMaxGlyphPixels);
}
}  // namespace

// The only setter that also drops the styled runs, since they depend on nothing but the text and
// the fixed rich flag.
void TextGraphic::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _styledValid = false;
    Invalidate();
}

void TextGraphic::SetFontSize(float size) {
    size = std::max(1.0f, size);
    if (size == _settings.fontSize) return;
    _settings.fontSize = size;
    Invalidate();
}

void TextGraphic::SetBold(bool bold) {
    if (bold == _settings.bold) return;
    _settings.bold = bold;
    Invalidate();
}

void TextGraphic::SetAlignment(TextAlignment alignment) {
    if (alignment == _settings.alignment) return;
    _settings.alignment = alignment;
    Invalidate();
}

void TextGraphic::SetWrap(TextWrap wrap) {
    if (wrap == _settings.wrap) return;
    _settings.wrap = wrap;
    Invalidate();
}

void TextGraphic::SetOverflow(TextOverflow overflow) {
    if (overflow == _settings.overflow) return;
    _settings.overflow = overflow;
    Invalidate();
}

void TextGraphic::SetLineSpacing(float spacing) {
    if (spacing == _settings.lineSpacing) return;
    _settings.lineSpacing = spacing;
    Invalidate();
}

// Accepts the limits in either order: 40 and 12 are stored as min 12 and max 40. The minimum never
// goes below 1.
void TextGraphic::SetBestFit(bool on, float minSize, float maxSize) {
    _bestFit = on;
    _bestMin = std::max(1.0f, std::min(minSize, maxSize));
    _bestMax = std::max(minSize, maxSize);
    Invalidate();
}

const StyledText& TextGraphic::Styled() {
    if (!_styledValid) {
        _styled = _rich ? ParseRichText(_text) : PlainText(_text);
        _styledValid = true;
    }
    return _styled;
}

// The returned reference is to the member cache, so a later call with another box overwrites what
// it shows. Best fit changes a copy of the settings, leaving FontSize() at the value that was set
// while _resolvedSize records the one used.
const TextLayout& TextGraphic::LayoutFor(glm::vec2 box) {
    if (_layoutValid && box == _layoutBox) return _layout;
    FontLibrary& fonts = UiAssets::Shared().Fonts();
    TextSettings s = _settings;
    if (_bestFit) s.fontSize = BestFitSize(Styled(), s, box, _bestMin, _bestMax, fonts);
    _resolvedSize = s.fontSize;
    _layout = LayoutText(Styled(), s, box, fonts);
    _layoutBox = box;
    _layoutValid = true;
    ++_layoutSerial;
    return _layout;
}

// Measures at the set font size even when best fit is on, so the result does not depend on the
// current rectangle.
glm::vec2 TextGraphic::PreferredSize() { return MeasureText(Styled(), _settings, UiAssets::Shared().Fonts()); }

// Forces wrapping and an unlimited height whatever the label's own modes are, so no line is cut
// from the result.
float TextGraphic::PreferredHeight(float width) {
    TextSettings s = _settings;
    s.wrap = TextWrap::Wrap;
    s.overflow = TextOverflow::Overflow;
    return LayoutText(Styled(), s, {width, std::numeric_limits<float>::infinity()}, UiAssets::Shared().Fonts()).size.y;
}

// The layout must be brought up to date first, because _resolvedSize is written only in LayoutFor.
float TextGraphic::ResolvedFontSize() {
    CurrentLayout();
    return _resolvedSize;
}

const TextLayout& TextGraphic::CurrentLayout() { return LayoutFor(GetRectTransform().LocalRect().size); }

void TextGraphic::Populate(DrawBuilder& builder, const RectTransform& rect) {
    if (_text.empty()) return;
    const Rect r = rect.LocalRect();
    const TextLayout& layout = LayoutFor(r.size);
    if (layout.fontMissing || layout.glyphs.empty()) return;

    UiAssets& assets = builder.Assets();
    Atlas& atlas = builder.GetAtlas();
    const float ppu = builder.PixelsPerUnit();
    const Affine2& toScreen = builder.LocalToScreen();
    // Unrotated and unscaled text is placed glyph by glyph on whole pixels at the size it was
    // rasterised, which keeps it sharp; anything else is drawn through the transform.
    const bool exact = builder.Snaps() && std::fabs(std::fabs(toScreen.x.x) - ppu) < 1e-3f * ppu &&
                       std::fabs(std::fabs(toScreen.y.y) - ppu) < 1e-3f * ppu && toScreen.x.x > 0.0f &&
                       toScreen.y.y > 0.0f;
    const Color base = DrawColor();
    const StyledText& styled = Styled();

    // The raster pointers hold only for one layout, pixel scale, atlas generation and assets
    // object; a change in any of them refetches all. A stored serial of 0 forces a new lookup on
    // the next call, as LayoutFor has already raised the layout serial to at least 1.
    if (_rastersSerial != _layoutSerial || _rastersScale != ppu || _rastersGeneration != atlas.Generation() ||
        _rastersAssets != &assets) {
        _rasters.assign(layout.glyphs.size(), nullptr);
        for (size_t i = 0; i < layout.glyphs.size(); ++i) {
            const PlacedGlyph& g = layout.glyphs[i];
            _rasters[i] = assets.Glyph(g.style, g.glyph, RasterSize(g.size * ppu));
        }
        // An atlas that ran full mid-way is started afresh by the bridge; look up again then.
        _rastersSerial = assets.Overflowed() ? 0 : _layoutSerial;
        _rastersScale = ppu;
        _rastersGeneration = atlas.Generation();
        _rastersAssets = &assets;
    }

    // The shadow gets a full pass before the text, so no glyph's shadow falls over a neighbour
    // drawn earlier.
    auto drawPass = [&](glm::vec2 offset, const Color* shadow) {
        for (size_t i = 0; i < layout.glyphs.size(); ++i) {
            const PlacedGlyph& g = layout.glyphs[i];
            const GlyphRaster* raster = _rasters[i];
            if (!raster || raster->empty) continue;
            Color color = base;
            if (shadow) {
                color = *shadow;
                // The shadow fades along with the text: its alpha is scaled by the label's.
                color.a *= base.a;
            } else if (const TextStyle& st = styled.styles[g.styleIndex]; st.hasColor) {
                // A colour from the markup replaces the label's colour but still follows its tint
                // and alpha, so fading the label fades coloured runs too.
                color = st.color * Tint();
                color.a *= GetColor().a;
            }
            const glm::vec4 uv = atlas.Uv(raster->region);
            const glm::vec2 pen = r.position + g.pen + offset;
            const int pixelSize = RasterSize(g.size * ppu);
            // A glyph whose size was clamped fails this test and is scaled below, since its bitmap
            // is not as large as it should appear.
            if (exact && pixelSize == std::lround(g.size * ppu)) {
                // The pen is rounded before the bitmap offset is added, so glyphs on one baseline
                // stay on the same pixel row.
                const glm::vec2 p = toScreen.Apply(pen);
                const Rect pixels{{RoundToPixel(p.x) + static_cast<float>(raster->x0),
                                   RoundToPixel(p.y) + static_cast<float>(raster->y0)},
                                  {static_cast<float>(raster->region.width), static_cast<float>(raster->region.height)}};
                builder.AddScreenRect(pixels, uv, color, raster->region.page);
            } else {
                // For example, size 40 at 1.5 pixels per unit is rasterised at 60, so k is 40/60
                // and a bitmap 30 pixels wide covers 20 units.
                const float k = g.size / static_cast<float>(pixelSize);  // canvas units per raster pixel
                const Rect local{pen + glm::vec2(static_cast<float>(raster->x0), static_cast<float>(raster->y0)) * k,
                                 glm::vec2(static_cast<float>(raster->region.width),
                                           static_cast<float>(raster->region.height)) * k};
                builder.AddRect(local, uv, color, raster->region.page);
            }
        }
    };
    if (_shadowColor.a > 0.0f) drawPass(_shadowOffset, &_shadowColor);
    drawPass({0.0f, 0.0f}, nullptr);
}

}  // namespace ui
