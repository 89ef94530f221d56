/*
 * Wraps stb_truetype: a face is built from a byte buffer or a mapped file, and Init reads its
 * tables once the data is in place. From then on glyph indices, advances, kerning and bitmaps are
 * all computed from that same data, which the face keeps for its whole life. Font units are turned
 * into em by one scale worked out in Init. The library part holds two slots, regular and bold,
 * loads each on first use and remembers failures, so a missing file is neither reopened nor logged
 * on every request.
 */
#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/detail/UiLog.h"

namespace ui {

// The font info keeps a pointer into the data rather than a copy, so the buffer or mapping has to
// stay put until the face is gone. Only one of the two sources is filled.
struct FontFace::Impl {
    std::vector<uint8_t> bytes;      // FromBytes
    void* mapped = MAP_FAILED;       // FromFile
    size_t mappedSize = 0;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // stb's scale for 1 pixel per em

    ~Impl() {
        if (mapped != MAP_FAILED) munmap(mapped, mappedSize);
    }
    const unsigned char* Data() const {
        return mapped != MAP_FAILED ? static_cast<const unsigned char*>(mapped) : bytes.data();
    }
};

FontFace::FontFace() : _impl(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    // The bytes have to be in their final place before Init, which hands their address to stb.
    face->_impl->bytes = std::move(bytes);
    return face->Init() ? std::move(face) : nullptr;
}

std::unique_ptr<FontFace> FontFace::FromFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* mapped = MAP_FAILED;
    // Anything that is not a regular, non-empty file leaves the mapping at MAP_FAILED, so the
    // single test below covers these cases and a failed mmap alike. A mapping of length zero would
    // be refused anyway.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        mapped = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);  // the mapping stays
    if (mapped == MAP_FAILED) return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    // The face owns the mapping before Init runs, so a file that is not a font is unmapped when
    // the face is dropped.
    face->_impl->mapped = mapped;
    face->_impl->mappedSize = static_cast<size_t>(st.st_size);
    return face->Init() ? std::move(face) : nullptr;
}

bool FontFace::Init() {
    const unsigned char* data = _impl->Data();
    // Index 0 also picks the first font of a collection file; a negative offset means the data is
    // not recognised as a font.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, data, offset)) return false;
    // With 2048 units per em the scale is 1/2048, so an ascent of 1536 units becomes 0.75 em. The
    // descent comes as a negative number below the baseline and is negated: -512 becomes 0.25.
    _impl->unitsPerEm = stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
    const float s = _impl->unitsPerEm;
    _ascent = static_cast<float>(ascent) * s;
    _descent = static_cast<float>(-descent) * s;
    _lineGap = static_cast<float>(gap) * s;
    return true;
}

int FontFace::GlyphIndex(char32_t codepoint) const {
    const auto found = _glyphs.find(codepoint);
    if (found != _glyphs.end()) return found->second;
    const int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    // Glyph 0, meaning not found, is cached too. The caches change inside const methods, so calls
    // on one face from several threads need a lock outside.
    _glyphs.emplace(codepoint, glyph);
    return glyph;
}

float FontFace::Advance(int glyph) const {
    const auto found = _advances.find(glyph);
    if (found != _advances.end()) return found->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
    const float em = static_cast<float>(advance) * _impl->unitsPerEm;
    _advances.emplace(glyph, em);
    return em;
}

float FontFace::Kerning(int left, int right) const {
    // Glyph 0 stands for a missing character, so it takes no part in kerning.
    if (left == 0 || right == 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, left, right)) * _impl->unitsPerEm;
}

FontFace::Bitmap FontFace::Rasterize(int glyph, int pixelSize) const {
    Bitmap b;
    if (pixelSize <= 0) return b;
    // At 2048 units per em and 32 pixels the scale is 1/64, so a shape 1024 units wide covers 16
    // pixels.
    const float scale = _impl->unitsPerEm * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    b.x0 = x0;
    b.y0 = y0;
    b.width = x1 - x0;
    b.height = y1 - y0;
    // Glyphs without an outline, such as the space, end here with an empty bitmap; their advance
    // still comes from Advance.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    b.alpha.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
    // The row stride equals the width, so rows follow each other without padding.
    stbtt_MakeGlyphBitmap(&_impl->info, b.alpha.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

FontLibrary::FontLibrary() : _paths{kDefaultRegular, kDefaultBold} {}
FontLibrary::~FontLibrary() = default;

void FontLibrary::SetFontFiles(std::string regular, std::string bold) {
    _paths[0] = std::move(regular);
    _paths[1] = std::move(bold);
    for (int i = 0; i < 2; ++i) {
        // This destroys the loaded faces, so pointers obtained from Face earlier must not be used
        // afterwards.
        _faces[i].reset();
        _tried[i] = false;
    }
}

const FontFace* FontLibrary::Load(int slot) {
    if (_tried[slot]) return _faces[slot].get();
    // Set before loading, so a failure counts as an attempt and later calls return null quietly.
    _tried[slot] = true;
    _faces[slot] = FontFace::FromFile(_paths[slot]);
    if (!_faces[slot]) {
        const char* consequence = slot == 0 ? "text is not drawn" : "bold text is drawn in the regular face";
        detail::LogError("the font file '" + _paths[slot] + "' could not be read, so " + consequence +
                         "; install the package fonts-dejavu-core (apt-get install fonts-dejavu-core)");
    }
    return _faces[slot].get();
}

const FontFace* FontLibrary::Face(FontStyle style) {
    if (style == FontStyle::Bold) {
        if (const FontFace* bold = Load(1)) return bold;
    }
    return Load(0);
}

}  // namespace ui
