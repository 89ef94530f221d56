#pragma once
// Lays styled text out in a box: line breaking at spaces (and inside words too long for a
// line), alignment, line spacing, truncation with or without an ellipsis, best fit. Positions
// are in canvas units relative to the box's top-left corner; the same layout serves every
// screen size, and glyphs are snapped to pixels only when drawn.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiTypes.h"

namespace ui {

struct TextSettings {
    float fontSize = 32.0f;  // canvas units per em
    bool bold = false;
    TextAlignment alignment = TextAlignment::UpperLeft;
    TextWrap wrap = TextWrap::Wrap;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1.0f;  // factor of the font's line height
};

struct PlacedGlyph {
    int glyph = 0;
    FontStyle style = FontStyle::Regular;
    float size = 0.0f;      // canvas units per em
    glm::vec2 pen{0.0f};    // on the baseline, relative to the box's top-left corner
    uint16_t styleIndex = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};  // of the laid-out block (all lines, before truncation)
    int lineCount = 0;     // lines shown
    bool truncated = false;
    bool brokeWord = false;  // a word had to be split across lines
    bool fontMissing = false;
};

// `box` may be infinite in either direction (measure with infinite width for one line).
TextLayout LayoutText(const StyledText& text, const TextSettings& settings, glm::vec2 box, FontLibrary& fonts);

// The size of the text without wrapping: the widest line and the height of all lines.
glm::vec2 MeasureText(const StyledText& text, const TextSettings& settings, FontLibrary& fonts);

// True when the text, laid out with these settings, fits the box without splitting a word.
bool TextFits(const StyledText& text, const TextSettings& settings, glm::vec2 box, FontLibrary& fonts);

// The largest whole font size in [minSize, maxSize] at which the text fits the box, or
// minSize when it fits at none.
float BestFitSize(const StyledText& text, TextSettings settings, glm::vec2 box, float minSize, float maxSize,
                  FontLibrary& fonts);

}  // namespace ui
