#pragma once
// What plain and rich labels share: the text, its size in canvas units, colour, alignment,
// wrapping, overflow, line spacing, an optional drop shadow and best-fit sizing (the largest
// whole size in [min, max] at which the text fits its rectangle). Labels do not catch the
// pointer unless told to. Layouts are cached until the text, a setting or the size changes.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAssets.h"

namespace ui {

class TextGraphic : public Graphic {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text);

    float FontSize() const { return _settings.fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return _settings.bold; }
    void SetBold(bool bold);
    TextAlignment Alignment() const { return _settings.alignment; }
    void SetAlignment(TextAlignment alignment);
    TextWrap Wrap() const { return _settings.wrap; }
    void SetWrap(TextWrap wrap);
    TextOverflow Overflow() const { return _settings.overflow; }
    void SetOverflow(TextOverflow overflow);
    float LineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float spacing);

    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool on, float minSize = 10.0f, float maxSize = 80.0f);
    float BestFitMin() const { return _bestMin; }
    float BestFitMax() const { return _bestMax; }

    // Shadow under every glyph, offset in canvas units (y down); alpha 0 turns it off.
    void SetShadow(const Color& color, glm::vec2 offset = {0.0f, 3.0f}) { _shadowColor = color, _shadowOffset = offset; }

    // Size of the text without wrapping at the set font size (canvas units).
    glm::vec2 PreferredSize();
    float PreferredWidth() { return PreferredSize().x; }
    // Height when wrapped into this width.
    float PreferredHeight(float width);
    // The font size used in the last layout (best fit may have chosen it).
    float ResolvedFontSize();
    // The layout for the current rectangle (from the last canvas layout).
    const TextLayout& CurrentLayout();

    void Populate(DrawBuilder& builder, const RectTransform& rect) override;

protected:
    explicit TextGraphic(bool rich) : Graphic(false), _rich(rich) {}

private:
    const StyledText& Styled();
    const TextLayout& LayoutFor(glm::vec2 box);
    void Invalidate() { _layoutValid = false; }

    std::string _text;
    bool _rich;
    TextSettings _settings;
    bool _bestFit = false;
    float _bestMin = 10.0f;
    float _bestMax = 80.0f;
    Color _shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 _shadowOffset{0.0f, 3.0f};

    StyledText _styled;
    bool _styledValid = false;
    TextLayout _layout;
    bool _layoutValid = false;
    glm::vec2 _layoutBox{-1.0f};
    float _resolvedSize = 0.0f;
    uint64_t _layoutSerial = 0;

    // Atlas entries of the glyphs of the current layout, for the pixel scale they were
    // looked up at; dropped with the layout or when the atlas starts afresh.
    std::vector<const GlyphRaster*> _rasters;
    uint64_t _rastersSerial = 0;
    float _rastersScale = 0.0f;
    uint32_t _rastersGeneration = 0;
    const UiAssets* _rastersAssets = nullptr;
};

}  // namespace ui
