/*
 * Checks which object a pointer position resolves to when interface elements overlap, are hidden,
 * grouped or rotated. The fixture builds one canvas with two overlapping images, and most tests
 * add or change objects and then compare the object found under a pixel with the one expected on
 * top. The last two tests move the simulated pointer and run frames instead, so they also cover
 * the path from input through the event system to its pointer-over-interface answer.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::GameObject;

class RaycastTest : public ui_test::UiFixture {
protected:
    // A full-screen canvas at 1920 x 1080 pixels (one pixel a unit) with two overlapping
    // images, "Back" below "Front", both over the centre.
    RaycastTest() {
        SetScreen({1920, 1080});
        canvas = &MakeCanvas();
        // At this screen size Back covers x 660 to 1260 and Front x 760 to 1360, both y 340 to
        // 740. The tests rely on the strip from 660 to 760 that belongs to Back alone.
        back = &Img(canvas->GetGameObject(), "Back", {0, 0}, {600, 400});
        front = &Img(canvas->GetGameObject(), "Front", {100, 0}, {600, 400});
    }
    GameObject& Img(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
        GameObject& go = MakeRect(parent, name, ui::Anchor::Center, position, size);
        go.AddComponent<ui::Image>();
        return go;
    }
    // Runs an event pass before the query, so that a test can change the hierarchy and ask again
    // at once. Null means that nothing catches the pointer there.
    GameObject* HitAt(glm::vec2 pixel) {
        Events().Process();
        return Events().RaycastObject(pixel);
    }
    const glm::vec2 centre{960, 540};
    ui::Canvas* canvas = nullptr;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
};

TEST_F(RaycastTest, TopmostTargetFollowsSiblingOrderAndParentsComeFirst) {
    EXPECT_EQ(HitAt(centre), front);
    EXPECT_EQ(HitAt({700, 540}), back) << "only the back image covers the left part";
    // Being first among siblings means being drawn first, so Front drops below Back although both
    // still cover the centre.
    front->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(HitAt(centre), back);

    GameObject& child = Img(*back, "Child", {0, 0}, {50, 50});
    EXPECT_EQ(HitAt(centre), &child) << "a child is drawn over its parent";
    EXPECT_EQ(HitAt({2000, 540}), nullptr);
}

TEST_F(RaycastTest, HigherSortOrderWinsWhateverTheCreationOrder) {
    // The overlay is created after the main canvas, so creation order alone would put it on top;
    // the negative sort order has to beat that.
    ui::Canvas& overlay = MakeCanvas("Overlay", -1);
    GameObject& under = Img(overlay.GetGameObject(), "Under", {0, 0}, {100, 100});
    EXPECT_EQ(HitAt(centre), front);
    overlay.SetSortOrder(5);
    EXPECT_EQ(HitAt(centre), &under);
}

TEST_F(RaycastTest, PassesThroughWhatDoesNotCatchThePointer) {
    struct Case {
        const char* what;
        void (*apply)(GameObject& front);
    };
    const Case cases[] = {
        {"raycast target off", [](GameObject& f) { f.GetComponent<ui::Image>()->SetRaycastTarget(false); }},
        {"inactive object", [](GameObject& f) { f.SetActive(false); }},
        {"disabled image", [](GameObject& f) { f.GetComponent<ui::Image>()->SetEnabled(false); }},
        {"group not blocking", [](GameObject& f) { f.AddComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false); }},
    };
    for (const Case& c : cases) {
        // Front2 is added last and so starts above Front. The first check proves that it catches
        // the pointer before the change, otherwise the second check could pass for the wrong
        // reason.
        GameObject& f = Img(canvas->GetGameObject(), "Front2", {0, 0}, {600, 400});
        EXPECT_EQ(HitAt(centre), &f) << c.what;
        c.apply(f);
        EXPECT_EQ(HitAt(centre), front) << c.what;
        // Removed at once, so that the next case again starts with Front as the topmost image.
        engine::Engine::Get().DestroyImmediate(&f);
    }
}

TEST_F(RaycastTest, GroupThatStopsBlockingReleasesItsWholeBranch) {
    GameObject& popup = MakeRect(canvas->GetGameObject(), "Popup", ui::Anchor::Center, {0, 0}, {800, 600});
    Img(popup, "Shade", {0, 0}, {800, 600});
    GameObject& inner = Img(popup, "Inner", {0, 0}, {100, 100});
    EXPECT_EQ(HitAt(centre), &inner);
    auto* group = popup.AddComponent<ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(centre), front);
    // A group below may not turn blocking back on unless it ignores the groups above.
    auto* innerGroup = inner.AddComponent<ui::CanvasGroup>();
    EXPECT_EQ(HitAt(centre), front);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAt(centre), &inner);
}

TEST_F(RaycastTest, RotatedElementIsHitOnlyInsideItsOwnShape) {
    GameObject& bar = Img(canvas->GetGameObject(), "Bar", {0, 0}, {400, 40});
    bar.GetTransform().SetLocalEulerAngles({0, 0, 45});
    // The offset (100, 100) lies about 141 units along the turned bar, within its half length of
    // 200. The offset (100, -100) is as far across it, well past the half thickness of 20, yet
    // inside the bounding box, which reaches about 156 each way.
    EXPECT_EQ(HitAt({960 + 100, 540 + 100}), &bar) << "on the diagonal";
    EXPECT_EQ(HitAt({960 + 100, 540 - 100}), front) << "inside its bounds but off the bar";
}

TEST_F(RaycastTest, PointerOverInterfaceIsReportedToGameCode) {
    engine::GameObject& label = MakeRect(canvas->GetGameObject(), "Speed", ui::Anchor::TopLeft, {0, 0}, {300, 100});
    label.AddComponent<ui::Label>()->SetText("120");
    MoveTo(centre);
    Frames();
    EXPECT_TRUE(Events().IsPointerOverUI());
    MoveTo({100, 50});
    Frames();
    EXPECT_FALSE(Events().IsPointerOverUI()) << "labels do not catch the pointer by default";
    MoveTo({1800, 1000});
    Frames();
    EXPECT_FALSE(Events().IsPointerOverUI());
}

TEST_F(RaycastTest, WindowCoordinatesMapToTheDrawablePixels) {
    // A window of 960 x 540 points drawn at 1920 x 1080 pixels (a high-density display).
    In().SetScreenSize({960, 540});
    Events().SetPixelSize({1920, 1080});
    // The point (480, 270) doubles to (960, 540), the centre. Taken as pixels without the mapping
    // it would miss both images.
    MoveTo({480, 270});
    Frames();
    EXPECT_TRUE(Events().IsPointerOverUI());
    EXPECT_EQ(Events().RaycastObject(Events().ToPixels({480, 270})), front);
}

}  // namespace
