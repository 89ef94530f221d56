#pragma once
// Fonts: DejaVu Sans regular and bold (Latin and Cyrillic), read with a TrueType rasteriser.
// Metrics are in em (fractions of the font size) so text is laid out independently of the
// screen; glyphs are rasterised at the whole pixel size they are drawn at.
//
// A font file that cannot be read is logged once (with the package that provides it) and
// text in that face is not drawn; bold falls back to regular when only bold is missing.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

enum class FontStyle { Regular = 0, Bold = 1 };

class FontFace {
public:
    // None when the bytes are not a font.
    static std::unique_ptr<FontFace> FromBytes(std::vector<uint8_t> bytes);
    // The font file mapped read-only rather than copied: only the parts the rasteriser reads
    // come into memory, and they are the system's cached pages. None when the file cannot be
    // read or is not a font.
    static std::unique_ptr<FontFace> FromFile(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float Ascent() const { return _ascent; }    // above the baseline, em
    float Descent() const { return _descent; }  // below the baseline, positive, em
    float LineGap() const { return _lineGap; }
    float LineHeight() const { return _ascent + _descent + _lineGap; }

    int GlyphIndex(char32_t codepoint) const;  // 0 when the font has no glyph for it
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    float Advance(int glyph) const;            // em
    float Kerning(int left, int right) const;  // em, added between the two

    // Coverage of one glyph at `pixelSize` pixels per em. x0, y0: top-left of the bitmap
    // relative to the pen on the baseline, in pixels (y down).
    struct Bitmap {
        int x0 = 0;
        int y0 = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> alpha;
    };
    Bitmap Rasterize(int glyph, int pixelSize) const;

private:
    FontFace();
    bool Init();  // reads the tables of the bytes or mapping in _impl
    struct Impl;
    std::unique_ptr<Impl> _impl;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    mutable std::unordered_map<char32_t, int> _glyphs;
    mutable std::unordered_map<int, float> _advances;
};

class FontLibrary {
public:
    static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontLibrary();
    ~FontLibrary();

    // Replaces the font files; faces load again on next use (and may log again).
    void SetFontFiles(std::string regular, std::string bold);
    // The face for a style, loading it on first use; none when no usable file exists.
    const FontFace* Face(FontStyle style);

private:
    const FontFace* Load(int slot);

    std::string _paths[2];
    std::unique_ptr<FontFace> _faces[2];
    bool _tried[2] = {false, false};
};

}  // namespace ui
