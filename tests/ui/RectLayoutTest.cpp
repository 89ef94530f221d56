/*
 * Checks the rectangle arithmetic of the interface: anchors, pivot, offset and size delta give a
 * rectangle in canvas units, and the canvas scale factor turns that into pixels. The tests build
 * small hierarchies, call UpdateLayout with a screen size and then read the computed rectangles,
 * so a changed property has to be followed by another UpdateLayout before it is compared. The safe
 * area test also depends on device insets that are static and outlive a single canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "tests/ui/UiFixture.h"

namespace {

using ui::Rect;
using ui::RectTransform;

// Compares component by component with a small tolerance, since scaling and rotation leave
// rounding errors. The label names the case in a failure message.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float kEps = 1e-3f;
    EXPECT_NEAR(actual.position.x, expected.position.x, kEps) << what;
    EXPECT_NEAR(actual.position.y, expected.position.y, kEps) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, kEps) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, kEps) << what;
}

// One row of input and expected result. The size is the distance between the anchors times the
// parent size, plus the size delta; the pivot point sits at the same fraction between the anchors,
// plus the anchored position. For the top bar this gives a width of 1 * 800 - 100 = 700, a height
// of 0 + 120, and a left edge of 500 - 0.5 * 700 = 150.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale = 1.0f;     // Transform local scale
    float degrees = 0.0f;   // Transform rotation about z
    Rect expected;          // canvas units, inside an 800 x 600 frame at (100, 50)
};

class RectLayoutTest : public ui_test::UiFixture {};

TEST_F(RectLayoutTest, AnchorsPivotsAndStretchPlaceTheRectangleInItsParent) {
    // Scale and rotation act about the pivot after the size is known. The quarter turn therefore
    // keeps the centre at (500, 350), and its 200 x 100 rectangle is reported as the 100 x 200
    // bounds that enclose it.
    const std::vector<LayoutCase> cases = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, 1, 0, {{300, 250}, {400, 200}}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, 0, {{110, 70}, {100, 50}}},
        {"bottom-right corner moves up and left", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 1, 0,
         {{790, 580}, {100, 50}}},
        {"pivot at its own top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, 1, 0,
         {{500, 350}, {100, 100}}},
        {"stretch fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, 0, {{100, 50}, {800, 600}}},
        {"stretch with a negative size delta leaves margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, 1, 0,
         {{120, 80}, {760, 540}}},
        {"top bar stretched across, fixed height", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-100, 120}, 1, 0,
         {{150, 50}, {700, 120}}},
        {"anchors apart on x, together on y", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 80}, 1, 0,
         {{300, 320}, {400, 80}}},
        {"local scale grows about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 2, 0,
         {{400, 250}, {200, 200}}},
        {"scale about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 40}, 0.5f, 0, {{100, 50}, {50, 20}}},
        {"quarter turn swaps the bounds", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1, 90,
         {{450, 250}, {100, 200}}},
    };
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& frame = MakeRect(canvas.GetGameObject(), "Frame", ui::Anchor::TopLeft, {100, 50}, {800, 600});
    // Kept in the same order as the cases, so that one layout pass can serve them together and the
    // index pairs each result with its row.
    std::vector<RectTransform*> rects;
    for (const LayoutCase& c : cases) {
        engine::GameObject* go = engine::GameObject::Create(c.name, &frame.GetTransform());
        RectTransform* rt = RectTransform::Of(*go);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        go->GetTransform().SetLocalScale(glm::vec3(c.scale));
        go->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, c.degrees});
        rects.push_back(rt);
    }
    canvas.UpdateLayout({1920, 1080});
    for (size_t i = 0; i < cases.size(); ++i) {
        ExpectRect(rects[i]->CanvasRect(), cases[i].expected, cases[i].name);
        ExpectRect(rects[i]->ScreenRect(), cases[i].expected, cases[i].name);  // 1920 x 1080: one pixel a unit
    }
}

TEST_F(RectLayoutTest, PositiveRotationTurnsClockwiseOnScreen) {
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& bar = MakeRect(canvas.GetGameObject(), "Bar", ui::Anchor::Center, {0, 0}, {200, 20});
    // The bar is 200 long with its pivot in the middle, so its right end is local (100, 0). With y
    // pointing down, a turn of 90 degrees carries it to (0, 100) from the centre, which is (960,
    // 640) on screen.
    bar.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    canvas.UpdateLayout({1920, 1080});
    // The right end of the bar (local +x) ends up below the centre (screen +y).
    const glm::vec2 rightEnd = bar.GetComponent<RectTransform>()->LocalToScreen().Apply({100.0f, 0.0f});
    EXPECT_NEAR(rightEnd.x, 960.0f, 1e-3f);
    EXPECT_NEAR(rightEnd.y, 640.0f, 1e-3f);
}

TEST_F(RectLayoutTest, HelpersStretchWithMarginsAndResizeUnderCurrentAnchors) {
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& panel = MakeRect(canvas.GetGameObject(), "Panel", ui::Anchor::Center, {0, 0}, {1000, 500});
    engine::GameObject* inner = engine::GameObject::Create("Inner", &panel.GetTransform());
    RectTransform* rt = RectTransform::Of(*inner);
    // The margins are left, top, right, bottom. The panel spans 460 to 1460 and 290 to 790, so the
    // inner rectangle starts at (470, 310) and measures 1000 - 10 - 30 = 960 by 500 - 20 - 40 =
    // 440.
    rt->StretchFill(10, 20, 30, 40);
    canvas.UpdateLayout({1920, 1080});
    ExpectRect(rt->CanvasRect(), {{470, 310}, {960, 440}}, "stretched with margins");

    // With a parent of 1000 x 500, this needs a size delta of (-500, -400).
    rt->SetSize({500, 100});  // anchors stay stretched; the size delta makes up the rest
    canvas.UpdateLayout({1920, 1080});
    EXPECT_NEAR(rt->Size().x, 500.0f, 1e-3f);
    EXPECT_NEAR(rt->Size().y, 100.0f, 1e-3f);
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(rt->AnchorMax(), glm::vec2(1.0f));
}

struct ScaleCase {
    glm::vec2 pixels;
    float match;
    float scale;
};

TEST_F(RectLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    // A match of 0 follows the width ratio, 1 the height ratio, and 0.5 their geometric mean. For
    // 1024 x 768 the ratios are about 0.533 and 0.711, and the mean is about 0.616. When both
    // ratios agree, as at 1280 x 720, the match value makes no difference.
    const std::vector<ScaleCase> cases = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{3840, 2160}, 0.5f, 2.0f},
        {{1024, 768}, 0.0f, 1024.0f / 1920.0f},
        {{1024, 768}, 1.0f, 768.0f / 1080.0f},
        {{1024, 768}, 0.5f, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f))},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_NEAR(ui::Canvas::ComputeScaleFactor(c.pixels, {1920, 1080}, c.match), c.scale, 1e-5f)
            << c.pixels.x << "x" << c.pixels.y << " match " << c.match;
    }
}

TEST_F(RectLayoutTest, ElementsKeepTheirPlaceInCanvasUnitsAt720pAnd1080p) {
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject& box = MakeRect(canvas.GetGameObject(), "Box", ui::Anchor::Center, {0, 0}, {400, 200});
    engine::GameObject& corner = MakeRect(canvas.GetGameObject(), "Corner", ui::Anchor::BottomRight, {-30, -30}, {90, 90});
    struct Screen {
        glm::vec2 pixels;
        float scale;
    };
    for (const Screen s : {Screen{{1280, 720}, 2.0f / 3.0f}, Screen{{1920, 1080}, 1.0f}}) {
        canvas.UpdateLayout(s.pixels);
        EXPECT_NEAR(canvas.ScaleFactor(), s.scale, 1e-5f);
        // The canvas stays 1920 x 1080 units at both screen sizes because they share the aspect
        // ratio of the reference; only the factor to pixels changes.
        EXPECT_NEAR(canvas.Size().x, 1920.0f, 1e-2f);
        EXPECT_NEAR(canvas.Size().y, 1080.0f, 1e-2f);
        const auto* b = box.GetComponent<RectTransform>();
        ExpectRect(b->CanvasRect(), {{760, 440}, {400, 200}}, "box in canvas units");
        ExpectRect(b->ScreenRect(), {{760 * s.scale, 440 * s.scale}, {400 * s.scale, 200 * s.scale}}, "box in pixels");
        const auto* c = corner.GetComponent<RectTransform>();
        // The right and bottom edges sit 30 units inside the screen, which is 20 pixels at 1280 x
        // 720, giving a right edge of 1260.
        EXPECT_NEAR(c->ScreenRect().XMax(), s.pixels.x - 30 * s.scale, 1e-2f);
        EXPECT_NEAR(c->ScreenRect().YMax(), s.pixels.y - 30 * s.scale, 1e-2f);
    }
}

TEST_F(RectLayoutTest, SafeAreaKeepsItsContentInsideTheDeviceInsets) {
    // Clears the static insets when the test ends, also when it leaves early, so that they do not
    // shift layouts in later tests.
    struct Reset {
        ~Reset() { ui::SafeArea::SetDeviceInsets(glm::vec4(0.0f)); }
    } reset;
    ui::Canvas& canvas = MakeCanvas();
    engine::GameObject* safe = engine::GameObject::Create("Safe", &canvas.GetTransform());
    RectTransform::Of(*safe)->StretchFill();
    auto* area = safe->AddComponent<ui::SafeArea>();
    engine::GameObject* content = engine::GameObject::Create("Content", &safe->GetTransform());
    RectTransform* rt = RectTransform::Of(*content);
    rt->StretchFill();

    canvas.UpdateLayout({1280, 720});
    ExpectRect(rt->ScreenRect(), {{0, 0}, {1280, 720}}, "desktop: the whole window");

    ui::SafeArea::SetDeviceInsets({90, 40, 60, 0});
    // Device and extra insets add up, and both count in pixels: the height is 720 - 40 - 30 = 650.
    // Had the 30 been canvas units, the scale of 2/3 would have made it 20 pixels and the height
    // 660. The width is 1280 - 90 - 60 = 1130.
    area->SetExtraInsets({0, 0, 0, 30});
    canvas.UpdateLayout({1280, 720});
    ExpectRect(rt->ScreenRect(), {{90, 40}, {1130, 650}}, "with the insets");
}

}  // namespace
