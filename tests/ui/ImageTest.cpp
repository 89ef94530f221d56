/*
 * Follows a sprite from its name to the screen: names are parsed into a kind and parameters, icons
 * are rasterised into alpha bitmaps, and images are turned into quads in a draw list. The image
 * tests place a rectangle at a fixed spot, draw it at a given pixel size without running frames,
 * and measure the quads by count, colour, bounds and area. Tests that loop over cases destroy
 * their image at the end of a round, since the canvas keeps what was added to it and the next list
 * would contain both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/detail/SpriteRaster.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::GameObject;

TEST(SpriteNameTest, NamesAndParametersAreReadOrRefused) {
    struct Case {
        const char* name;
        bool valid;
        ui::SpriteKind kind;
        float a, b;
    };
    // A parameter left out takes its default: plain "rounded" reads as 16. Kinds that take no
    // number refuse one, as in "gear:2". In the refused rows the columns after the flag are
    // fillers and are not compared.
    const Case cases[] = {
        {"white", true, ui::SpriteKind::White, 0, 0},
        {"rounded", true, ui::SpriteKind::Rounded, 16, 0},
        {"rounded:24", true, ui::SpriteKind::Rounded, 24, 0},
        {"ring:6.5", true, ui::SpriteKind::Ring, 6.5f, 0},
        {"shadow:10:5", true, ui::SpriteKind::Shadow, 10, 5},
        {"gradient:horizontal", true, ui::SpriteKind::Gradient, 0, 0},
        {"gear", true, ui::SpriteKind::Icon, 0, 0},
        {"", false, ui::SpriteKind::White, 0, 0},
        {"rounded:-1", false, ui::SpriteKind::White, 0, 0},
        {"rounded:big", false, ui::SpriteKind::White, 0, 0},
        {"ring:0", false, ui::SpriteKind::White, 0, 0},
        {"gradient:diagonal", false, ui::SpriteKind::White, 0, 0},
        {"gear:2", false, ui::SpriteKind::White, 0, 0},
        {"white:1", false, ui::SpriteKind::White, 0, 0},
        {"sparkles", false, ui::SpriteKind::White, 0, 0},
    };
    for (const Case& c : cases) {
        const auto spec = ui::ParseSpriteName(c.name);
        // Asserted before the result is opened. A refused name that was expected to be refused
        // then goes on to the next case.
        ASSERT_EQ(spec.has_value(), c.valid) << c.name;
        if (!spec) continue;
        EXPECT_EQ(spec->kind, c.kind) << c.name;
        EXPECT_EQ(spec->a, c.a) << c.name;
        EXPECT_EQ(spec->b, c.b) << c.name;
    }
}

TEST(SpriteRasterTest, EveryIconIsAVisibleShapeInsideItsSquare) {
    // The number is pinned, so adding or removing an icon means changing it here too.
    ASSERT_EQ(ui::IconNames().size(), 21u);
    for (const std::string& name : ui::IconNames()) {
        const ui::detail::AlphaBitmap b = ui::detail::RasterIcon(ui::detail::IconIndex(name), 64);
        ASSERT_EQ(b.width, 64) << name;
        // Sum of the pixels' opacity, with a half transparent pixel counting as about half. Of the
        // 4096 pixels an icon has to cover more than about 246 and less than about 3277, which
        // rules out an empty bitmap and a filled square.
        double covered = 0.0;
        int edge = 0;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                const uint8_t a = b.alpha[static_cast<size_t>(y * b.width + x)];
                covered += a / 255.0;
                // Faint pixels on the border, such as those of a smoothed outline, are let
                // through; more than half opaque counts as touching.
                if ((x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1) && a > 128) ++edge;
            }
        }
        const double fraction = covered / (64.0 * 64.0);
        EXPECT_GT(fraction, 0.06) << name;
        EXPECT_LT(fraction, 0.8) << name;
        EXPECT_EQ(edge, 0) << name << " touches the edge of its square";
    }
}

class ImageTest : public ui_test::UiFixture {
protected:
    ImageTest() { canvas = &MakeCanvas(); }
    // The object is named after its sprite and its top left corner is at {100, 100} in canvas
    // units. Two images made in one test therefore lie on top of each other, in the order they
    // were made.
    ui::Image& Img(const char* sprite, glm::vec2 size, ui::ImageType type = ui::ImageType::Simple) {
        GameObject& go = MakeRect(canvas->GetGameObject(), sprite, ui::Anchor::TopLeft, {100, 100}, size);
        auto* image = go.AddComponent<ui::Image>();
        image->SetSprite(sprite);
        image->SetType(type);
        return *image;
    }
    // The screen size is passed straight to the draw pass. At the default, canvas units are
    // pixels; at 1280x720 they shrink to two thirds.
    ui::DrawList Draw(glm::vec2 pixels = {1920, 1080}) {
        ui::DrawList list;
        ui::Canvas::DrawAll(pixels, list, ui::UiAssets::Shared());
        return list;
    }
    // Adds up the quads' areas whatever way round their corners run. Overlaps count twice, so a
    // total that matches the expected area also speaks against quads covering each other. A
    // 200x100 rectangle gives 40000 before halving, so 20000.
    static float Area(const ui::DrawList& list) {
        float area = 0.0f;
        for (const ui::DrawQuad& q : list.quads) {
            // Shoelace over the four corners (triangles repeat their last corner).
            float twice = 0.0f;
            // A repeated corner adds a term of zero, so triangles come out right without a case of
            // their own.
            for (size_t i = 0; i < 4; ++i) {
                const glm::vec2 a = q.positions[i];
                const glm::vec2 b = q.positions[(i + 1) % 4];
                twice += a.x * b.y - b.x * a.y;
            }
            area += std::fabs(twice) * 0.5f;
        }
        return area;
    }
    ui::Canvas* canvas = nullptr;
};

TEST_F(ImageTest, EmptyOrUnknownSpriteIsLoggedOnceAndDrawnAsPlainColour) {
    ui::Image& empty = Img("", {50, 50});
    ui::Image& unknown = Img("sparkles", {50, 50});
    empty.SetColor(ui::Rgb(0x336699));
    ui::DrawList list;
    // Drawn three times so that a message written on each draw would be counted three times.
    for (int i = 0; i < 3; ++i) list = Draw();
    EXPECT_EQ(LogContaining("has no sprite"), 1);
    EXPECT_EQ(LogContaining("'sparkles'"), 1);
    ASSERT_EQ(list.quads.size(), 2u);
    // The white sprite's part of the atlas, with its lower corner in x and y and its upper one in
    // z and w. Texture coordinates inside it leave just the image's own colour.
    const glm::vec4 white = ui::UiAssets::Shared().GetAtlas().Uv(ui::UiAssets::Shared().GetAtlas().White());
    for (const ui::DrawQuad& q : list.quads) {
        for (const glm::vec2 uv : q.uvs) {
            EXPECT_TRUE(uv.x >= white.x && uv.x <= white.z && uv.y >= white.y && uv.y <= white.w);
        }
    }
    // Quads follow the order of creation, so the first belongs to the image without a name.
    EXPECT_EQ(list.quads[0].colors[0], ui::Rgb(0x336699));
    unknown.SetSprite("gear");
    Draw();
    EXPECT_EQ(LogContaining("UI:"), 2) << "a valid sprite stops the complaint";
}

TEST_F(ImageTest, SlicedCornersKeepTheirPixelSizeAndShrinkWhenTheRectangleIsSmall) {
    struct Case {
        glm::vec2 size;
        glm::vec2 screen;
        float corner;  // pixels
        size_t quads;  // the middle row and column vanish when the corners meet
    };
    // At 1280 wide a corner of 20 becomes 20 * 1280 / 1920, about 13 pixels. In the 30x30 case two
    // corners of 20 do not fit, so they shrink to 15 each and nothing is left between them: 2 by 2
    // quads instead of 3 by 3.
    const Case cases[] = {{{300, 120}, {1920, 1080}, 20, 9}, {{300, 120}, {1280, 720}, 13, 9}, {{30, 30}, {1920, 1080}, 15, 4}};
    for (const Case& c : cases) {
        ui::Image& panel = Img("rounded:20", c.size, ui::ImageType::Sliced);
        const ui::DrawList list = Draw(c.screen);
        ASSERT_EQ(list.quads.size(), c.quads) << c.size.x;
        const ui::DrawQuad& topLeft = list.quads.front();
        // Corners run clockwise from the top left, so corner 1 gives the width and corner 3 the
        // height.
        EXPECT_NEAR(topLeft.positions[1].x - topLeft.positions[0].x, c.corner, 1.0f) << c.size.x;
        EXPECT_NEAR(topLeft.positions[3].y - topLeft.positions[0].y, c.corner, 1.0f) << c.size.x;
        // Area scales with the square of the screen's width: 300 * 120 = 36000 becomes 16000 at
        // two thirds. The tolerance grows with the width, as edges may be rounded to pixels.
        EXPECT_NEAR(Area(list), c.size.x * c.size.y * std::pow(c.screen.x / 1920.0f, 2.0f), c.size.x * 2.0f);
        // Destroyed at once, because no frame runs before the next case draws.
        engine::Engine::Get().DestroyImmediate(&panel.GetGameObject());
    }
}

TEST_F(ImageTest, FilledImagesCoverTheFilledPart) {
    struct Case {
        const char* what;
        ui::FillMethod method;
        ui::FillOrigin origin;
        float amount;
        ui::Rect covered;  // bounds of what is drawn, pixels
    };
    // The image covers 200x100 from {100, 100}. A quarter from the right is 50 wide and starts at
    // 250; 0.3 from the bottom is 30 high and starts at 170. Radial fills turn clockwise: a
    // quarter from the top is the upper right part, a half from the left the upper half.
    const Case cases[] = {
        {"horizontal from the left", ui::FillMethod::Horizontal, ui::FillOrigin::Left, 0.25f, {{100, 100}, {50, 100}}},
        {"horizontal from the right", ui::FillMethod::Horizontal, ui::FillOrigin::Right, 0.25f, {{250, 100}, {50, 100}}},
        {"vertical from the bottom", ui::FillMethod::Vertical, ui::FillOrigin::Bottom, 0.3f, {{100, 170}, {200, 30}}},
        {"radial quarter from the top", ui::FillMethod::Radial360, ui::FillOrigin::Top, 0.25f, {{200, 100}, {100, 50}}},
        {"radial half from the left", ui::FillMethod::Radial360, ui::FillOrigin::Left, 0.5f, {{100, 100}, {200, 50}}},
    };
    for (const Case& c : cases) {
        ui::Image& bar = Img("white", {200, 100}, ui::ImageType::Filled);
        bar.SetFillMethod(c.method);
        bar.SetFillOrigin(c.origin);
        bar.SetFillAmount(c.amount);
        const ui::DrawList list = Draw();
        ASSERT_FALSE(list.quads.empty()) << c.what;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const ui::DrawQuad& q : list.quads) {
            for (const glm::vec2 p : q.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        EXPECT_EQ(ui::Rect::FromMinMax(lo, hi), c.covered) << c.what;
        // The bounds alone would also fit a shape with gaps; the area shows that they are filled.
        EXPECT_NEAR(Area(list), 200.0f * 100.0f * c.amount, 1.0f) << c.what;
        engine::Engine::Get().DestroyImmediate(&bar.GetGameObject());
    }
}

// Neither group has an image, so the list holds the leaf's quad alone and its alpha is the product
// down the branch.
TEST_F(ImageTest, GroupAlphaMultipliesDownTheBranch) {
    GameObject& outer = MakeRect(canvas->GetGameObject(), "Outer", ui::Anchor::Center, {0, 0}, {400, 400});
    GameObject& inner = MakeRect(outer, "Inner", ui::Anchor::Center, {0, 0}, {200, 200});
    GameObject& leaf = MakeRect(inner, "Leaf", ui::Anchor::Center, {0, 0}, {100, 100});
    leaf.AddComponent<ui::Image>()->SetColor({1, 1, 1, 0.8f});
    auto* a = outer.AddComponent<ui::CanvasGroup>();
    auto* b = inner.AddComponent<ui::CanvasGroup>();
    a->SetAlpha(0.5f);
    b->SetAlpha(0.5f);
    ASSERT_EQ(Draw().quads.size(), 1u);
    // 0.8 * 0.5 * 0.5 = 0.2. Once the inner group ignores its parents, the outer factor drops out
    // and 0.8 * 0.5 = 0.4 is left.
    EXPECT_NEAR(Draw().quads[0].colors[0].a, 0.2f, 1e-5f);
    b->SetIgnoreParentGroups(true);
    EXPECT_NEAR(Draw().quads[0].colors[0].a, 0.4f, 1e-5f);
    a->SetAlpha(0.0f);
    // The inner group has to listen to its parents again, or the outer alpha of 0 would not reach
    // the leaf.
    b->SetIgnoreParentGroups(false);
    EXPECT_TRUE(Draw().quads.empty()) << "an invisible branch draws nothing";
}

}  // namespace
