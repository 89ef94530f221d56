/*
 * Converts between UTF-8 and code points and builds the styled text that labels use. ParseRichText
 * decodes the whole string first, then walks it: text between angle brackets goes to
 * RichParser::Apply, and whatever Apply refuses is appended as ordinary characters. RichParser
 * keeps the open tags, and Append turns them into an index into the style table. Characters and
 * their style indexes are pushed together, so both lists stay the same length.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace ui {

// The lead byte tells how many continuation bytes follow. On an error one U+FFFD is written and
// reading resumes a single byte later, so a valid character just after a broken one is not lost.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last byte of the sequence would lie past the end. E2 82 alone gives two U+FFFD: one
        // for the cut-off lead byte, one for the stray 82.
        if (i + static_cast<size_t>(extra) >= s.size() && extra > 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A value that would fit in fewer bytes is refused, such as C0 80 for zero. Surrogates and
        // values above 0x10FFFF are refused below.
        const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The value's range picks one to four bytes: U+00E9 becomes C3 A9, its top bits 3 going into the
// lead byte and its low six bits 0x29 into the second.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Every character gets style 0, and that style exists even when the text is empty.
StyledText PlainText(std::string_view utf8) {
    StyledText t;
    t.chars = DecodeUtf8(utf8);
    t.styleOf.assign(t.chars.size(), 0);
    t.styles.push_back(TextStyle{});
    return t;
}

namespace {

// Folds ASCII letters and leaves other characters alone.
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// Only the text is folded, so the ASCII side must be passed in lower case.
bool Equals(std::u32string_view text, std::string_view ascii) {
    if (text.size() != ascii.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (Lower(text[i]) != static_cast<char32_t>(ascii[i])) return false;
    }
    return true;
}

bool StartsWith(std::u32string_view text, std::string_view ascii) {
    return text.size() >= ascii.size() && Equals(text.substr(0, ascii.size()), ascii);
}

// Takes off one pair of quotes, and only when both ends match; otherwise the value is returned
// whole and the callers' own checks decide.
std::u32string_view Unquote(std::u32string_view v) {
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The length counts the # sign: 7 characters mean RGB, 9 mean RGBA. Eight digits fill the 32-bit
// value exactly.
std::optional<Color> ParseHexColor(std::u32string_view v) {
    v = Unquote(v);
    if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const char32_t c = Lower(v[i]);
        uint32_t digit = 0;
        if (c >= U'0' && c <= U'9') {
            digit = c - U'0';
        } else if (c >= U'a' && c <= U'f') {
            digit = 10 + (c - U'a');
        } else {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return v.size() == 7 ? Rgb(value) : Rgba(value);
}

struct SizeValue {
    float value;
    bool relative;
};

// "24" gives 24 canvas units and "150%" gives a factor of 1.5.
std::optional<SizeValue> ParseSize(std::u32string_view v) {
    v = Unquote(v);
    bool relative = false;
    if (!v.empty() && v.back() == U'%') {
        relative = true;
        v.remove_suffix(1);
    }
    std::string ascii;
    for (const char32_t c : v) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    float number = 0.0f;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    // Requiring the number to end the text refuses "12px", and the negated comparison refuses NaN
    // as well as zero and negatives. The limit applies before the division, so the largest
    // percentage is 1000%, a factor of 10.
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size() || !(number > 0.0f) ||
        number > 1000.0f) {
        return std::nullopt;
    }
    return SizeValue{relative ? number / 100.0f : number, relative};
}

// Bold is a count, colours and sizes are separate stacks. Tags of different kinds may therefore
// overlap: in <b><size=20></b> the closing tag ends bold and leaves the size open.
class RichParser {
public:
    explicit RichParser(StyledText& out) : _out(out) { _out.styles.push_back(TextStyle{}); }

    // Applies a tag (the text between < and >); false when it is not a tag we know.
    bool Apply(std::u32string_view tag) {
        if (Equals(tag, "b")) {
            ++_bold;
        } else if (Equals(tag, "/b")) {
            if (_bold == 0) return false;
            --_bold;
        } else if (StartsWith(tag, "color=")) {
            const auto c = ParseHexColor(tag.substr(6));
            if (!c) return false;
            _colors.push_back(*c);
        } else if (Equals(tag, "/color")) {
            if (_colors.empty()) return false;
            _colors.pop_back();
        } else if (StartsWith(tag, "size=")) {
            const auto s = ParseSize(tag.substr(5));
            if (!s) return false;
            _sizes.push_back(*s);
        } else if (Equals(tag, "/size")) {
            if (_sizes.empty()) return false;
            _sizes.pop_back();
        } else {
            // Each return of false comes before any state has changed, so a refused tag has no
            // effect on the style of later text.
            return false;
        }
        _styleDirty = true;
        return true;
    }

    // The style is looked up when a character needs it, not at each tag, so tags with no text
    // between them add nothing to the table.
    void Append(char32_t c) {
        if (_styleDirty) {
            _current = Intern();
            _styleDirty = false;
        }
        _out.chars.push_back(c);
        _out.styleOf.push_back(_current);
    }

private:
    // The innermost colour and size win, since the back of each stack is used. An equal style
    // already in the table is reused, so returning to the plain style gives index 0 again.
    uint16_t Intern() {
        TextStyle s;
        if (!_colors.empty()) {
            s.color = _colors.back();
            s.hasColor = true;
        }
        s.bold = _bold > 0;
        if (!_sizes.empty()) {
            s.size = _sizes.back().value;
            s.sizeIsRelative = _sizes.back().relative;
        }
        const auto found = std::find(_out.styles.begin(), _out.styles.end(), s);
        if (found != _out.styles.end()) return static_cast<uint16_t>(found - _out.styles.begin());
        // Indexes are 16 bits wide; once the table is full, further new styles fall back to the
        // plain one.
        if (_out.styles.size() >= 0xFFFF) return 0;
        _out.styles.push_back(s);
        return static_cast<uint16_t>(_out.styles.size() - 1);
    }

    StyledText& _out;
    std::vector<Color> _colors;
    std::vector<SizeValue> _sizes;
    int _bold = 0;
    uint16_t _current = 0;
    bool _styleDirty = false;
};

}  // namespace

StyledText ParseRichText(std::string_view utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    StyledText out;
    RichParser parser(out);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'<') {
            // The search also stops at another <, so in "a <b <b>x" the first bracket is shown as
            // text and the second still opens bold.
            size_t j = i + 1;
            while (j < text.size() && text[j] != U'>' && text[j] != U'<') ++j;
            if (j < text.size() && text[j] == U'>' &&
                parser.Apply(std::u32string_view(text).substr(i + 1, j - i - 1))) {
                i = j + 1;
                continue;
            }
        }
        // After a refused tag only the < is consumed here; the rest of it follows as normal
        // characters on later rounds.
        parser.Append(text[i]);
        ++i;
    }
    return out;
}

}  // namespace ui
