/*
 * Covers text from font files up to drawn quads: glyph lookup and rasterising, line breaking,
 * truncation, alignment, size fitting, and labels on a canvas. The free-standing tests call the
 * layout functions directly with plain settings, while the label tests build objects and draw the
 * canvases into a list whose quads they inspect. Both use one shared font library, so a test that
 * changes its font files has to put them back. The default font files must be installed for the
 * measurements to work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAssets.h"
#include "tests/ui/UiFixture.h"

namespace {

// Stands for a box of unlimited height, so that only the width limits a layout.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Returns the library of the shared assets, the same object the labels draw with, so changing its
// files affects later tests too.
ui::FontLibrary& Fonts() { return ui::UiAssets::Shared().Fonts(); }

ui::TextSettings Settings(float size, ui::TextWrap wrap = ui::TextWrap::Wrap,
                          ui::TextOverflow overflow = ui::TextOverflow::Overflow) {
    ui::TextSettings s;
    s.fontSize = size;
    s.wrap = wrap;
    s.overflow = overflow;
    return s;
}

TEST(FontTest, EveryCharacterOfAnEnglishAndARussianSentenceHasAGlyph) {
    const std::u32string sentences[] = {
        ui::DecodeUtf8("The quick brown fox jumps over the lazy dog. PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS! "
                       "0123456789 $ % & + - : ; ? ( ) … € ©"),
        ui::DecodeUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                       "ШИРОКАЯ ЭЛЕКТРИФИКАЦИЯ ЮЖНЫХ ГУБЕРНИЙ ДАСТ МОЩНЫЙ ТОЛЧОК ПОДЪЁМУ СЕЛЬСКОГО ХОЗЯЙСТВА. Ёж, Ъ, Ы, Ь"),
    };
    for (const ui::FontStyle style : {ui::FontStyle::Regular, ui::FontStyle::Bold}) {
        const ui::FontFace* face = Fonts().Face(style);
        ASSERT_NE(face, nullptr) << "install fonts-dejavu-core";
        for (const std::u32string& s : sentences) {
            for (const char32_t c : s) {
                // A space draws nothing, so the check is limited to characters that should leave a
                // mark.
                if (c == U' ') continue;
                EXPECT_TRUE(face->HasGlyph(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
            }
        }
    }
}

TEST(FontTest, AMappedFontFileDrawsLikeItsBytesAndBadFilesAreRefused) {
    const std::string path = ui::FontLibrary::kDefaultRegular;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "install fonts-dejavu-core";
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto mapped = ui::FontFace::FromFile(path);
    const auto copied = ui::FontFace::FromBytes(bytes);
    ASSERT_NE(mapped, nullptr);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(mapped->Ascent(), copied->Ascent());
    EXPECT_EQ(mapped->LineHeight(), copied->LineHeight());
    for (const char32_t c : ui::DecodeUtf8("Ag%Жё")) {
        const int glyph = mapped->GlyphIndex(c);
        // Index 0 is the font's missing-glyph entry. Two faces that both lacked the character
        // would otherwise agree and prove nothing.
        ASSERT_NE(glyph, 0);
        EXPECT_EQ(glyph, copied->GlyphIndex(c));
        EXPECT_EQ(mapped->Advance(glyph), copied->Advance(glyph));
        const auto a = mapped->Rasterize(glyph, 37);
        const auto b = copied->Rasterize(glyph, 37);
        EXPECT_GT(a.width, 0);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        // Equal metrics could still hide wrong outline data, so the pixels of both rasters are
        // compared as well.
        EXPECT_EQ(a.alpha, b.alpha);
    }

    const auto dir = std::filesystem::path(::testing::TempDir());
    const auto empty = dir / "zarvic_empty.ttf";
    const auto text = dir / "zarvic_text.ttf";
    // Opening and closing creates a file of zero bytes, a separate case from a missing file or one
    // with the wrong contents.
    std::ofstream(empty).close();
    std::ofstream(text) << "not a font at all, just some words";
    // The last entry is the directory itself: a path that exists but cannot be read as a font
    // file.
    for (const std::filesystem::path& bad : {dir / "zarvic_no_such_font.ttf", empty, text, dir}) {
        EXPECT_EQ(ui::FontFace::FromFile(bad.string()), nullptr) << bad;
    }
    std::filesystem::remove(empty);
    std::filesystem::remove(text);
}

TEST(TextLayoutTest, WrapsAtSpacesWithinTheWidthAndKeepsWordsWhole) {
    const ui::StyledText text = ui::PlainText("Drive through every checkpoint before the time runs out");
    const float width = 420.0f;
    const ui::TextLayout layout = ui::LayoutText(text, Settings(40), {width, kInf}, Fonts());
    // The width bound alone would also hold for text cut in the middle of words, so the flag for
    // broken words is checked with it.
    EXPECT_GE(layout.lineCount, 3);
    EXPECT_FALSE(layout.brokeWord);
    EXPECT_LE(layout.size.x, width + 0.01f);
    EXPECT_EQ(layout.glyphs.size(), 47u) << "every letter placed, spaces not";
    // Lines go down one line height at a time and each starts at the left edge.
    float lastBaseline = -1.0f;
    int lines = 0;
    for (const ui::PlacedGlyph& g : layout.glyphs) {
        // A baseline more than one unit lower marks a new line. The start value of -1 makes the
        // first glyph count as one too, and glyphs further along a line are skipped.
        if (g.pen.y > lastBaseline + 1.0f) {
            EXPECT_NEAR(g.pen.x, 0.0f, 1e-3f);
            lastBaseline = g.pen.y;
            ++lines;
        }
    }
    EXPECT_EQ(lines, layout.lineCount);
}

TEST(TextLayoutTest, AWordLongerThanTheLineIsSplitAndFlagged) {
    const ui::TextLayout layout =
        ui::LayoutText(ui::PlainText("Supercalifragilistic"), Settings(40), {150.0f, kInf}, Fonts());
    // No space offers a break here, so the width can be kept only by splitting the word, and the
    // flag tells callers that this happened.
    EXPECT_TRUE(layout.brokeWord);
    EXPECT_GE(layout.lineCount, 2);
    EXPECT_LE(layout.size.x, 150.01f);
}

TEST(TextLayoutTest, TruncationDropsLinesThatDoNotFitAndEllipsisMarksTheCut) {
    const ui::StyledText text = ui::PlainText("one two three four five six seven eight nine ten");
    const ui::FontFace* face = Fonts().Face(ui::FontStyle::Regular);
    ASSERT_NE(face, nullptr);
    // Face metrics are given for a font size of 1, so they are multiplied by the size in use.
    const float line = face->LineHeight() * 40.0f;
    // Two and a half lines: two fit whole and the third only in part, so it has to be dropped
    // rather than drawn across the edge.
    const glm::vec2 box{300.0f, line * 2.5f};

    const ui::TextLayout all = ui::LayoutText(text, Settings(40), box, Fonts());
    const ui::TextLayout cut = ui::LayoutText(text, Settings(40, ui::TextWrap::Wrap, ui::TextOverflow::Truncate), box, Fonts());
    const ui::TextLayout dots = ui::LayoutText(text, Settings(40, ui::TextWrap::Wrap, ui::TextOverflow::Ellipsis), box, Fonts());
    EXPECT_GT(all.lineCount, 2);
    // Overflow mode keeps the lines that run out of the box and does not count them as truncated.
    EXPECT_FALSE(all.truncated);
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(dots.lineCount, 2);
    ASSERT_FALSE(dots.glyphs.empty());
    EXPECT_EQ(dots.glyphs.back().glyph, face->GlyphIndex(U'\u2026'));

    // Without wrapping the cut falls within the only line. Earlier glyphs must make way for the
    // ellipsis, whose pen position plus advance may not pass the box edge.
    const ui::TextLayout single = ui::LayoutText(text, Settings(40, ui::TextWrap::Overflow, ui::TextOverflow::Ellipsis),
                                                 {300.0f, line}, Fonts());
    EXPECT_EQ(single.glyphs.back().glyph, face->GlyphIndex(U'\u2026'));
    const ui::PlacedGlyph& last = single.glyphs.back();
    EXPECT_LE(last.pen.x + face->Advance(last.glyph) * 40.0f, 300.01f) << "the ellipsis fits in the line";
}

TEST(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    const ui::StyledText text = ui::PlainText("Go");
    const glm::vec2 box{600.0f, 300.0f};
    // Expected positions come from the measured size, so the test does not depend on the exact
    // widths of the font.
    const glm::vec2 size = ui::MeasureText(text, Settings(50), Fonts());
    struct Case {
        ui::TextAlignment alignment;
        float left, top;
    };
    const Case cases[] = {
        {ui::TextAlignment::UpperLeft, 0.0f, 0.0f},
        {ui::TextAlignment::MiddleCenter, (box.x - size.x) / 2, (box.y - size.y) / 2},
        {ui::TextAlignment::LowerRight, box.x - size.x, box.y - size.y},
        {ui::TextAlignment::UpperCenter, (box.x - size.x) / 2, 0.0f},
    };
    // A glyph's pen sits on the baseline, so subtracting the ascent gives the top of the block.
    // The vertical tolerance is wider than the horizontal one.
    const float ascent = Fonts().Face(ui::FontStyle::Regular)->Ascent() * 50.0f;
    for (const Case& c : cases) {
        ui::TextSettings s = Settings(50);
        s.alignment = c.alignment;
        const ui::TextLayout l = ui::LayoutText(text, s, box, Fonts());
        ASSERT_FALSE(l.glyphs.empty());
        EXPECT_NEAR(l.glyphs.front().pen.x, c.left, 0.01f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(l.glyphs.front().pen.y - ascent, c.top, 0.5f) << static_cast<int>(c.alignment);
    }
}

TEST(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const ui::StyledText text = ui::ParseRichText("Win the <b>race</b> to unlock the next city");
    struct Case {
        glm::vec2 box;
        float min, max;
    };
    const Case cases[] = {{{600, 120}, 10, 120}, {{900, 400}, 10, 120}, {{250, 250}, 12, 90}, {{2000, 200}, 10, 60}};
    // A result is right when the text fits at that size but no longer at one unit more. This also
    // holds if the search stops at fractions of a unit. At the maximum the second half is skipped,
    // since a larger size might fit but is not allowed.
    for (const Case& c : cases) {
        const float size = ui::BestFitSize(text, Settings(30), c.box, c.min, c.max, Fonts());
        ui::TextSettings at = Settings(size);
        ui::TextSettings above = Settings(size + 1.0f);
        EXPECT_TRUE(ui::TextFits(text, at, c.box, Fonts())) << c.box.x << "x" << c.box.y;
        if (size < c.max) {
            EXPECT_FALSE(ui::TextFits(text, above, c.box, Fonts())) << c.box.x << "x" << c.box.y;
        }
    }
    EXPECT_EQ(ui::BestFitSize(text, Settings(30), {2000, 200}, 10, 60, Fonts()), 60.0f) << "the maximum when it fits";
    // The minimum is returned even though the text does not fit at it, so callers cannot take the
    // result as proof of a fit.
    EXPECT_EQ(ui::BestFitSize(text, Settings(30), {20, 10}, 14, 60, Fonts()), 14.0f) << "the minimum when none fits";
}

class LabelTest : public ui_test::UiFixture {
protected:
    // Lays out and draws the existing canvases at the given pixel size into a fresh list, so quads
    // from earlier calls are not counted.
    ui::DrawList Draw(glm::vec2 pixels = {1920, 1080}) {
        ui::DrawList list;
        ui::Canvas::DrawAll(pixels, list, ui::UiAssets::Shared());
        return list;
    }
};

TEST_F(LabelTest, ReportsItsPreferredSizeForLayout) {
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& go = MakeRect(canvas.GetGameObject(), "Label", ui::Anchor::Center, {0, 0}, {300, 100});
    auto* label = go.AddComponent<ui::Label>();
    label->SetFontSize(40);
    label->SetText("Daily quests");
    const glm::vec2 one = label->PreferredSize();
    label->SetText("Daily quests\nDaily quests");
    const glm::vec2 two = label->PreferredSize();
    EXPECT_GT(one.x, 150.0f);
    // The width is that of the longest line, and the two lines are equal, so the line break
    // changes only the height.
    EXPECT_NEAR(two.x, one.x, 0.01f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 0.01f);
    label->SetText("Daily quests");
    // At 70 percent of the one-line width the space is the break point, so the wrapped height must
    // equal that of the text with an explicit line break.
    EXPECT_NEAR(label->PreferredHeight(one.x * 0.7f), two.y, 0.01f) << "wrapped into two lines";
}

TEST_F(LabelTest, BestFitLabelShrinksToItsRectangle) {
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& go = MakeRect(canvas.GetGameObject(), "Label", ui::Anchor::Center, {0, 0}, {300, 60});
    auto* label = go.AddComponent<ui::RichLabel>();
    label->SetText("<b>Unlock</b> for a video");
    label->SetBestFit(true, 10, 80);
    // The size is resolved against the current rectangle while drawing, so a Draw comes before
    // each group of size checks.
    Draw();
    EXPECT_LT(label->ResolvedFontSize(), 40.0f);
    EXPECT_GE(label->ResolvedFontSize(), 10.0f);
    go.GetComponent<ui::RectTransform>()->SetSizeDelta({1200, 200});
    Draw();
    EXPECT_EQ(label->ResolvedFontSize(), 80.0f) << "grows back when the rectangle does";
}

TEST_F(LabelTest, TextIsPlacedOnWholePixelsAtTheRasterSize) {
    ui::Canvas& canvas = MakeCanvas();
    // The fractional offset puts the centre at (960.3, 540.4), so whole corner positions can only
    // come from snapping. At 1280 x 720 the scale of 2/3 brings in further fractions, while the
    // font size of 36 becomes a whole 24 pixels.
    engine::GameObject& go = MakeRect(canvas.GetGameObject(), "Label", ui::Anchor::Center, {0.3f, 0.4f}, {500, 100});
    auto* label = go.AddComponent<ui::Label>();
    label->SetText("Crisp");
    label->SetFontSize(36);
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        const ui::DrawList list = Draw(screen);
        // One quad for each letter of the word.
        ASSERT_EQ(list.quads.size(), 5u);
        for (const ui::DrawQuad& q : list.quads) {
            for (const glm::vec2& p : q.positions) {
                EXPECT_EQ(p.x, std::round(p.x));
                EXPECT_EQ(p.y, std::round(p.y));
            }
        }
    }
}

TEST_F(LabelTest, HugeTextIsScaledUpFromACappedRasterWithoutFillingTheAtlas) {
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& go = MakeRect(canvas.GetGameObject(), "Huge", ui::Anchor::Center, {0, 0}, {1900, 1000});
    auto* label = go.AddComponent<ui::Label>();
    label->SetText("W");
    label->SetFontSize(900);
    // The second pass draws the same glyph again and must not use up the atlas either.
    for (int i = 0; i < 2; ++i) {
        const ui::DrawList list = Draw({3840, 2160});
        ASSERT_EQ(list.quads.size(), 1u);
        // Corner 3 lies below corner 0, so the difference is the height. The canvas scale is 2
        // here, so 900 units are 1800 pixels and the letter must exceed 1080; a raster shown at
        // its capped size would fall short.
        const float height = list.quads[0].positions[3].y - list.quads[0].positions[0].y;
        EXPECT_GT(height, 0.6f * 900.0f * 2.0f) << "drawn at its full size";
        EXPECT_FALSE(ui::UiAssets::Shared().Overflowed());
    }
}

TEST_F(LabelTest, MissingFontIsLoggedOnceAndTextIsSkipped) {
    // Puts the default fonts back on every way out of the test, including an early exit.
    struct Restore {
        ~Restore() {
            Fonts().SetFontFiles(ui::FontLibrary::kDefaultRegular, ui::FontLibrary::kDefaultBold);
        }
    } restore;
    Fonts().SetFontFiles("/nonexistent/fonts/Missing.ttf", "/nonexistent/fonts/Missing-Bold.ttf");
    ui::Canvas& canvas = MakeCanvas();
    for (const char* name : {"First", "Second"}) {
        engine::GameObject& go = MakeRect(canvas.GetGameObject(), name, ui::Anchor::Center, {0, 0}, {500, 100});
        go.AddComponent<ui::Label>()->SetText("Hello");
    }
    // Two labels over three draws give six chances to log the same failure, while the counts below
    // allow one message.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Draw().quads.empty());
    EXPECT_EQ(LogContaining("fonts-dejavu-core"), 1);
    // The name of the bold file does not contain this string, so the count concerns the regular
    // file alone.
    EXPECT_EQ(LogContaining("Missing.ttf"), 1);

    Fonts().SetFontFiles(ui::FontLibrary::kDefaultRegular, ui::FontLibrary::kDefaultBold);
    // New text makes the first label lay itself out again with the restored font instead of
    // keeping its earlier empty result.
    canvas.GetGameObject().GetTransform().GetChild(0).GetGameObject().GetComponent<ui::Label>()->SetText("Hello!");
    EXPECT_FALSE(Draw().quads.empty()) << "text comes back with the font";
}

}  // namespace
