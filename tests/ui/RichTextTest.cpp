/*
 * Checks how markup becomes styled characters and how UTF-8 is decoded and encoded. Parsed text is
 * turned back into a readable string by Annotate, so a table row can show both where a style
 * changes and what it contains. Tags that cannot be applied have to survive as ordinary
 * characters, which the same comparison reveals.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/ui/RichText.h"

namespace {

// Writes styled text back as text with a marker before every change of style:
// {} plain, {c=RRGGBBAA} colour, {b} bold, {s=N} or {s=N%} size, combined with commas.
std::string Annotate(const ui::StyledText& t) {
    std::string out;
    // Style 0 counts as the plain starting style, so text that begins unstyled gets no marker. A
    // marker is written only when a character follows, which is why a closing tag at the very end
    // leaves no trace in the expected strings.
    int last = 0;
    for (size_t i = 0; i < t.chars.size(); ++i) {
        const int s = t.styleOf[i];
        if (s != last) {
            const ui::TextStyle& st = t.styles[static_cast<size_t>(s)];
            std::string mark;
            auto add = [&](const std::string& part) { mark += (mark.empty() ? "" : ",") + part; };
            // Colour channels are fractions from 0 to 1; adding a half before the cast rounds to
            // the nearest byte, so a parsed 80 prints as 80 again.
            if (st.hasColor) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "c=%02X%02X%02X%02X", static_cast<int>(st.color.r * 255 + 0.5f),
                              static_cast<int>(st.color.g * 255 + 0.5f), static_cast<int>(st.color.b * 255 + 0.5f),
                              static_cast<int>(st.color.a * 255 + 0.5f));
                add(hex);
            }
            if (st.bold) add("b");
            // A relative size of exactly 1 is the unchanged size and is left out. A style with no
            // colour, bold or size thus prints as empty braces.
            if (!(st.sizeIsRelative && st.size == 1.0f)) {
                add(st.sizeIsRelative ? "s=" + std::to_string(static_cast<int>(st.size * 100 + 0.5f)) + "%"
                                      : "s=" + std::to_string(static_cast<int>(st.size)));
            }
            out += "{" + mark + "}";
            last = s;
        }
        out += ui::EncodeUtf8(std::u32string(1, t.chars[i]));
    }
    return out;
}

struct Case {
    const char* input;
    const char* expected;
};

TEST(RichTextTest, TagsStyleTheTextBetweenThem) {
    const Case cases[] = {
        {"plain text", "plain text"},
        {"<color=#FF8000>warm</color> rest", "{c=FF8000FF}warm{} rest"},
        {"<color=#00FF0080>half</color>", "{c=00FF0080}half"},
        {"a<b>bold</b>c", "a{b}bold{}c"},
        {"<size=50>big</size><size=150%>bigger</size>", "{s=50}big{s=150%}bigger"},
        {"<COLOR=#ff0000>x</Color><B>y</b>", "{c=FF0000FF}x{b}y"},
        {"<color=\"#0000FF\">quoted</color>", "{c=0000FFFF}quoted"},
        {"<b>unclosed runs to the end", "{b}unclosed runs to the end"},
        {"<b><color=#FF0000>both</color></b>", "{c=FF0000FF,b}both"},
        {"<b>Привет, мир</b>!", "{b}Привет, мир{}!"},
    };
    for (const Case& c : cases) EXPECT_EQ(Annotate(ui::ParseRichText(c.input)), c.expected) << c.input;
}

TEST(RichTextTest, NestedColoursRestoreTheOuterOne) {
    EXPECT_EQ(Annotate(ui::ParseRichText("<color=#FF0000>r<color=#0000FF>b</color>r</color>n")),
              "{c=FF0000FF}r{c=0000FFFF}b{c=FF0000FF}r{}n");
    EXPECT_EQ(Annotate(ui::ParseRichText("<size=40>a<size=20>b</size>a</size>")), "{s=40}a{s=20}b{s=40}a");
}

TEST(RichTextTest, MalformedOrUnknownTagsAreShownAsWritten) {
    // An opening tag with a bad value, or a closing tag with nothing open, stays in the text and
    // changes no style. In the last row the first closing tag ends the bold and the second is left
    // over, so only the second is shown.
    const Case cases[] = {
        {"<color=#12>x", "<color=#12>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=red>x", "<color=red>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<size=0>x", "<size=0>x"},
        {"<unknown>x", "<unknown>x"},
        {"</b> nothing open", "</b> nothing open"},
        {"</color></size>", "</color></size>"},
        {"a < b > c", "a < b > c"},
        {"<b", "<b"},
        {"<<b>x</b>", "<{b}x"},
        {"3 <b>4</b> </b>", "3 {b}4{} </b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Annotate(ui::ParseRichText(c.input)), c.expected) << c.input;
}

TEST(RichTextTest, PlainTextKeepsTagsAndBrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(Annotate(ui::PlainText("<b>x</b>")), "<b>x</b>");
    // C3 needs a continuation byte, but 28 is a plain parenthesis, so C3 becomes one replacement
    // character and the parenthesis is kept. The cut-off pair E2 82 gives one for each byte. The
    // letter z also ends the hex escape before it; a letter from a to f would be read as part of
    // that escape.
    const std::u32string decoded = ui::DecodeUtf8("a\xC3\x28z\xE2\x82");
    EXPECT_EQ(decoded, (std::u32string{U'a', U'\uFFFD', U'(', U'z', U'\uFFFD', U'\uFFFD'}));
    EXPECT_EQ(ui::EncodeUtf8(ui::DecodeUtf8("ёж … €")), "ёж … €");
}

}  // namespace
