#pragma once
// Text with styles: the characters of a label and, for each, its style. Plain text has one
// style; rich text takes these tags (names are case-insensitive):
//
//   <color=#RRGGBB> <color=#RRGGBBAA> ... </color>   colour, nested colours restore the outer one
//   <b> ... </b>                                     bold face
//   <size=N> <size=N%> ... </size>                   size in canvas units, or relative to the label
//
// A tag that is malformed, unknown, or closes nothing that is open is shown as it is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace ui {

struct TextStyle {
    Color color{1.0f};
    bool hasColor = false;  // otherwise the label's colour
    bool bold = false;
    float size = 1.0f;      // canvas units, or a factor of the label size when relative
    bool sizeIsRelative = true;
    bool operator==(const TextStyle&) const = default;
};

struct StyledText {
    std::u32string chars;
    std::vector<uint16_t> styleOf;  // one entry per character
    std::vector<TextStyle> styles;  // styles[0] is the plain style

    const TextStyle& StyleAt(size_t i) const { return styles[styleOf[i]]; }
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

StyledText PlainText(std::string_view utf8);
StyledText ParseRichText(std::string_view utf8);

}  // namespace ui
