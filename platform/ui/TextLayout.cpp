/*
 * Computes where each glyph of a styled text goes in a box. A Layouter lives for one call and must
 * run in order: Measure fills per-character sizes and advances, Break groups character indices
 * into lines using those advances, and Place drops lines that do not fit, adds an ellipsis and
 * aligns the rest. MeasureText, TextFits and BestFitSize are built on the same LayoutText with
 * altered settings, so measuring and drawing agree on line breaks.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// Slack in canvas units for width and height tests. Advances are summed in floats, so without it a
// box sized from a measurement of the same text could wrap or reject it through rounding.
constexpr float kFitTolerance = 0.01f;

// Line feeds are left out on purpose: Break ends a line at them, while spaces are held back until
// the next word.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

struct CharInfo {
    const FontFace* face = nullptr;
    FontStyle style = FontStyle::Regular;
    int glyph = 0;
    float size = 0.0f;
    float advance = 0.0f;  // including kerning with the character before it in the same word
};

struct Line {
    std::vector<int> chars;  // indices into the text, spaces included, breaking spaces not
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float gap = 0.0f;
};

// Keeps references to the text and settings, so both must outlive it.
class Layouter {
public:
    Layouter(const StyledText& text, const TextSettings& settings, FontLibrary& fonts)
        : _text(text), _settings(settings) {
        _regular = fonts.Face(FontStyle::Regular);
        if (_regular) _boldFace = fonts.Face(FontStyle::Bold);
    }

    // Must be checked before Measure, which uses the faces without testing them.
    bool FontMissing() const { return _regular == nullptr; }

    void Measure() {
        _info.resize(_text.chars.size());
        for (size_t i = 0; i < _text.chars.size(); ++i) {
            const TextStyle& st = _text.StyleAt(i);
            CharInfo& ci = _info[i];
            const bool bold = _settings.bold || st.bold;
            ci.face = bold ? _boldFace : _regular;
            ci.style = bold ? FontStyle::Bold : FontStyle::Regular;
            // A relative size is a factor of the set font size, so 0.5 at 32 gives 16. An absolute
            // size ignores the setting, and so does not shrink under best fit.
            ci.size = st.sizeIsRelative ? _settings.fontSize * st.size : st.size;
            // Tabs borrow the glyph and advance of a space; there are no tab stops.
            const char32_t c = _text.chars[i] == U'\t' ? U' ' : _text.chars[i];
            ci.glyph = ci.face->GlyphIndex(c);
            ci.advance = ci.face->Advance(ci.glyph) * ci.size;
            // Kerning needs both characters in the same face and size, because glyph indices mean
            // nothing across faces and the pair value is scaled by a single size.
            if (i > 0 && !IsSpace(c) && !IsSpace(_text.chars[i - 1]) && _info[i - 1].face == ci.face &&
                _info[i - 1].size == ci.size) {
                ci.advance += ci.face->Kerning(_info[i - 1].glyph, ci.glyph) * ci.size;
            }
        }
    }

    // Greedy line filling over words, spaces and line feeds.
    void Break(float maxWidth) {
        const bool wrap = _settings.wrap == TextWrap::Wrap;
        const size_t n = _text.chars.size();
        _lines.clear();
        // There is always at least one line, so empty text still has the height of one line, and a
        // line feed at the end adds an empty one.
        _lines.emplace_back();
        size_t i = 0;
        // Spaces wait here until a word joins the same line. Those before a wrap, a line feed or
        // the end of the text are discarded and add no width, while spaces right after a line feed
        // are kept as an indent.
        std::vector<int> pendingSpaces;
        float pendingWidth = 0.0f;
        while (i < n) {
            const char32_t c = _text.chars[i];
            if (c == U'\n') {
                _lines.emplace_back();
                pendingSpaces.clear();
                pendingWidth = 0.0f;
                ++i;
                continue;
            }
            if (IsSpace(c)) {
                pendingSpaces.push_back(static_cast<int>(i));
                pendingWidth += _info[i].advance;
                ++i;
                continue;
            }
            size_t end = i;
            float wordWidth = 0.0f;
            while (end < n && _text.chars[end] != U'\n' && !IsSpace(_text.chars[end])) {
                wordWidth += _info[end].advance;
                ++end;
            }
            Line* line = &_lines.back();
            // With a limit of 100, a line of 60, a space of 10 and a word of 35 make 105, so the
            // word moves down and the space is dropped; a word of 30 would just fit. An empty line
            // is never left behind for a word that is too long.
            if (wrap && !line->chars.empty() && line->width + pendingWidth + wordWidth > maxWidth + kFitTolerance) {
                _lines.emplace_back();
                // The pointer must be taken again, as growing the vector may have moved the lines.
                line = &_lines.back();
                pendingSpaces.clear();
                pendingWidth = 0.0f;
            }
            for (const int s : pendingSpaces) line->chars.push_back(s);
            line->width += pendingWidth;
            pendingSpaces.clear();
            pendingWidth = 0.0f;
            for (size_t k = i; k < end; ++k) {
                const float adv = _info[k].advance;
                // Splits words wider than a whole line: ten characters of 25 in a width of 100
                // become 4, 4 and 2. Each line takes at least one character even if that is too
                // wide, so a very narrow box still moves forward.
                if (wrap && !line->chars.empty() && line->width + adv > maxWidth + kFitTolerance) {
                    _brokeWord = true;
                    _lines.emplace_back();
                    line = &_lines.back();
                }
                line->chars.push_back(static_cast<int>(k));
                line->width += adv;
            }
            i = end;
        }
        // Metrics follows the trimming so that a removed space in a large size does not make its
        // line taller.
        for (Line& line : _lines) {
            // Trailing spaces take no room at the end of a line.
            while (!line.chars.empty() && IsSpace(_text.chars[static_cast<size_t>(line.chars.back())])) {
                line.width -= _info[static_cast<size_t>(line.chars.back())].advance;
                line.chars.pop_back();
            }
            line.width = std::max(0.0f, line.width);
            Metrics(line);
        }
    }

    void Metrics(Line& line) const {
        // An empty line has no characters to measure, so it takes its height from the regular face
        // at the set font size.
        if (line.chars.empty()) {
            line.ascent = _regular->Ascent() * _settings.fontSize;
            line.descent = _regular->Descent() * _settings.fontSize;
            line.gap = _regular->LineGap() * _settings.fontSize;
            return;
        }
        line.ascent = line.descent = line.gap = 0.0f;
        // The tallest character sets each measure separately, so mixed sizes share one baseline
        // without overlapping the line above.
        for (const int k : line.chars) {
            const CharInfo& ci = _info[static_cast<size_t>(k)];
            line.ascent = std::max(line.ascent, ci.face->Ascent() * ci.size);
            line.descent = std::max(line.descent, ci.face->Descent() * ci.size);
            line.gap = std::max(line.gap, ci.face->LineGap() * ci.size);
        }
    }

    float LineHeight(const Line& line) const { return (line.ascent + line.descent + line.gap) * _settings.lineSpacing; }

    float BlockHeight(size_t lines) const {
        float h = 0.0f;
        for (size_t i = 0; i < lines && i < _lines.size(); ++i) h += LineHeight(_lines[i]);
        return h;
    }

    glm::vec2 BlockSize() const {
        float w = 0.0f;
        for (const Line& line : _lines) w = std::max(w, line.width);
        return {w, BlockHeight(_lines.size())};
    }

    // Cuts a line so that it ends in "…" within maxWidth.
    void AddEllipsis(Line& line, float maxWidth) {
        // The ellipsis takes the style of the line's last character before cutting, so it matches
        // the text it replaces; an empty line uses style 0.
        const int last = line.chars.empty() ? -1 : line.chars.back();
        const uint16_t style = last >= 0 ? _text.styleOf[static_cast<size_t>(last)] : 0;
        const TextStyle& st = _text.styles[style];
        CharInfo dots;
        const bool bold = _settings.bold || st.bold;
        dots.face = bold ? _boldFace : _regular;
        dots.style = bold ? FontStyle::Bold : FontStyle::Regular;
        dots.size = st.sizeIsRelative ? _settings.fontSize * st.size : st.size;
        dots.glyph = dots.face->GlyphIndex(U'\u2026');
        // Glyph 0 is the font's missing-character box, so a single full stop is used instead.
        if (dots.glyph == 0) dots.glyph = dots.face->GlyphIndex(U'.');
        dots.advance = dots.face->Advance(dots.glyph) * dots.size;
        // With a width of 100, a line of 95 and dots of 12 make 107; dropping a character of 10
        // gives 97 and the cut stops. Spaces left at the end go too, so the dots touch a word. If
        // nothing remains, the dots are added even when they are too wide.
        while (!line.chars.empty() &&
               (line.width + dots.advance > maxWidth + kFitTolerance ||
                IsSpace(_text.chars[static_cast<size_t>(line.chars.back())]))) {
            line.width -= _info[static_cast<size_t>(line.chars.back())].advance;
            line.chars.pop_back();
        }
        _extra.push_back(dots);
        _extraStyle.push_back(style);
        // The first added character is stored as -1 and found at _extra[0]; Place decodes it as -k
        // - 1.
        line.chars.push_back(-static_cast<int>(_extra.size()));  // negative: an added character
        line.width += dots.advance;
    }

    TextLayout Place(glm::vec2 box) {
        TextLayout out;
        // Taken before any cutting, so callers see the room the full text needs.
        out.size = BlockSize();
        out.brokeWord = _brokeWord;
        size_t shown = _lines.size();
        const bool limit = _settings.overflow != TextOverflow::Overflow && std::isfinite(box.y);
        if (limit) {
            shown = 0;
            float h = 0.0f;
            // Only whole lines are kept: with lines of 40 in a height of 100, two are shown. If
            // even the first is too tall, nothing is.
            while (shown < _lines.size() && h + LineHeight(_lines[shown]) <= box.y + kFitTolerance) {
                h += LineHeight(_lines[shown]);
                ++shown;
            }
            out.truncated = shown < _lines.size();
        }
        if (_settings.overflow == TextOverflow::Ellipsis && shown > 0) {
            Line& last = _lines[shown - 1];
            // Checked only for the last shown line, which can be too wide when wrapping is off.
            const bool tooWide = std::isfinite(box.x) && last.width > box.x + kFitTolerance;
            if (out.truncated || tooWide) {
                AddEllipsis(last, std::isfinite(box.x) ? box.x : std::numeric_limits<float>::infinity());
                out.truncated = true;
            }
        }
        out.lineCount = static_cast<int>(shown);

        const float blockHeight = BlockHeight(shown);
        // Relies on TextAlignment listing its values row by row, three to a row: value 5 gives
        // column 2 and row 1, right and middle.
        const int column = static_cast<int>(_settings.alignment) % 3;
        const int row = static_cast<int>(_settings.alignment) / 3;
        const float boxHeight = std::isfinite(box.y) ? box.y : blockHeight;
        // Without a finite width, lines are aligned against the widest one.
        const float boxWidth = std::isfinite(box.x) ? box.x : out.size.x;
        float y = row == 0 ? 0.0f : row == 1 ? (boxHeight - blockHeight) * 0.5f : boxHeight - blockHeight;
        for (size_t li = 0; li < shown; ++li) {
            const Line& line = _lines[li];
            float x = column == 0 ? 0.0f : column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width;
            // Half of the gap goes above the text and half below. With ascent 30, descent 8, gap 4
            // and spacing 1, the baseline is at y + 32 and the next line starts at y + 42.
            const float baseline = y + line.ascent * _settings.lineSpacing +
                                   (line.gap * _settings.lineSpacing) * 0.5f;
            for (const int k : line.chars) {
                const CharInfo& ci = k >= 0 ? _info[static_cast<size_t>(k)] : _extra[static_cast<size_t>(-k - 1)];
                const char32_t c = k >= 0 ? _text.chars[static_cast<size_t>(k)] : U'\u2026';
                // Spaces move the pen but produce no glyph to draw.
                if (!IsSpace(c)) {
                    PlacedGlyph g;
                    g.glyph = ci.glyph;
                    g.style = ci.style;
                    g.size = ci.size;
                    g.pen = {x, baseline};
                    g.styleIndex = k >= 0 ? _text.styleOf[static_cast<size_t>(k)] : _extraStyle[static_cast<size_t>(-k - 1)];
                    out.glyphs.push_back(g);
                }
                x += ci.advance;
            }
            y += LineHeight(line);
        }
        return out;
    }

private:
    const StyledText& _text;
    const TextSettings& _settings;
    const FontFace* _regular = nullptr;
    const FontFace* _boldFace = nullptr;
    std::vector<CharInfo> _info;
    std::vector<Line> _lines;
    std::vector<CharInfo> _extra;
    std::vector<uint16_t> _extraStyle;
    bool _brokeWord = false;
};

}  // namespace

TextLayout LayoutText(const StyledText& text, const TextSettings& settings, glm::vec2 box, FontLibrary& fonts) {
    Layouter l(text, settings, fonts);
    if (l.FontMissing()) {
        TextLayout missing;
        missing.fontMissing = true;
        return missing;
    }
    l.Measure();
    l.Break(std::isfinite(box.x) ? box.x : std::numeric_limits<float>::infinity());
    return l.Place(box);
}

// Line feeds still start new lines here; only automatic wrapping is turned off.
glm::vec2 MeasureText(const StyledText& text, const TextSettings& settings, FontLibrary& fonts) {
    TextSettings s = settings;
    s.wrap = TextWrap::Overflow;
    s.overflow = TextOverflow::Overflow;
    const float inf = std::numeric_limits<float>::infinity();
    return LayoutText(text, s, {inf, inf}, fonts).size;
}

bool TextFits(const StyledText& text, const TextSettings& settings, glm::vec2 box, FontLibrary& fonts) {
    TextSettings s = settings;
    s.overflow = TextOverflow::Overflow;
    const TextLayout l = LayoutText(text, s, box, fonts);
    // The split-word test is needed because broken pieces do fit the width, so the size alone
    // would accept a font that is too large.
    return !l.fontMissing && !l.brokeWord && l.size.x <= box.x + kFitTolerance && l.size.y <= box.y + kFitTolerance;
}

float BestFitSize(const StyledText& text, TextSettings settings, glm::vec2 box, float minSize, float maxSize,
                  FontLibrary& fonts) {
    const int lo = std::max(1, static_cast<int>(std::ceil(minSize)));
    const int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
    // Tries whole sizes from the top down, each with a full layout, so a wide range costs more.
    // For 10 to 80 it tests 80 down to 11, then returns 10 untested as the fallback.
    for (int size = hi; size > lo; --size) {
        settings.fontSize = static_cast<float>(size);
        if (TextFits(text, settings, box, fonts)) return static_cast<float>(size);
    }
    return static_cast<float>(lo);
}

}  // namespace ui
