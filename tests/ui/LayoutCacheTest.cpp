// A layout pass reuses the rectangles of elements whose inputs did not change. After every
// kind of change the reused layout must be bit for bit the one a canvas computes when it
// forgets everything it kept: rectangles, maps, drawing order, raycast targets, hits and the
// draw list.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/Widgets.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::GameObject;
using ui::RectTransform;

// Stricter than ==: 0 and -0 differ, and a NaN equals another with the same bits. It suits types
// made of plain floats, without pointers to other data or padding, whose bytes could differ
// between equal values.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What a layout pass leaves on one element, copied out so that it outlives the next pass. The name
// is there for failure messages and is not part of the comparison.
struct RectState {
    const RectTransform* rect;
    std::string name;
    bool laidOut;
    int drawOrder;
    bool interactable;
    const ui::Canvas* canvas;
    ui::Rect local, inCanvas, onScreen;
    ui::Affine2 toCanvas, toScreen, fromScreen;

    bool operator==(const RectState& o) const {
        return rect == o.rect && laidOut == o.laidOut && drawOrder == o.drawOrder && interactable == o.interactable &&
               canvas == o.canvas && SameBits(local, o.local) && SameBits(inCanvas, o.inCanvas) &&
               SameBits(onScreen, o.onScreen) && SameBits(toCanvas, o.toCanvas) && SameBits(toScreen, o.toScreen) &&
               SameBits(fromScreen, o.fromScreen);
    }
};

// Goes member by member rather than over the whole quad, so bytes that belong to no member cannot
// make two equal quads differ.
bool SameQuad(const ui::DrawQuad& a, const ui::DrawQuad& b) {
    return SameBits(a.positions, b.positions) && SameBits(a.uvs, b.uvs) && SameBits(a.colors, b.colors) &&
           a.page == b.page && a.clip == b.clip && a.clipRect == b.clipRect;
}

// The result of one pass. Elements are kept as pointers and compared by identity, so nothing may
// be created or destroyed between two snapshots that are compared. Targets and their maps run in
// parallel: the same index means the same target.
struct Snapshot {
    std::vector<RectState> rects;
    std::vector<const ui::Graphic*> targets;  // every canvas's, in order
    std::vector<ui::Affine2> targetMaps;
    std::vector<const ui::Graphic*> hits;  // on a grid over the screen
    ui::DrawList draw;
};

class LayoutCacheTest : public ui_test::UiFixture {
protected:
    // The device's insets are global, and one of the changes sets them. Resetting them in a
    // destructor also works when an assertion leaves the test early.
    struct Reset {
        ~Reset() { ui::SafeArea::SetDeviceInsets(glm::vec4(0.0f)); }
    } reset;

    // Builds a tree with the cases that are hard to reuse: nested parents, anchors that stretch, a
    // turned and scaled element, a parent without a rectangle, a safe area, and a second canvas to
    // move elements to.
    LayoutCacheTest() {
        hud = &MakeCanvas("Hud", 0);
        popup = &MakeCanvas("Popup", 1);
        panel = &Rect(hud->GetGameObject(), "Panel", ui::Anchor::Center, {0, 0}, {600, 400});
        panel->AddComponent<ui::Image>();
        group = panel->AddComponent<ui::CanvasGroup>();
        title = ui::CreateLabel(panel->GetTransform(), "Title", "Checkpoint", 36.0f);
        // Stretched along the panel's top edge: with the panel 600 wide, offsets of 16 and -16
        // leave a title 568 wide, and 10 to 60 makes it 50 high. Its rectangle thus depends on the
        // panel's size as well as its position.
        title->GetRectTransform().SetAnchors({0, 0}, {1, 0});
        title->GetRectTransform().SetOffsets({16, 10}, {-16, 60});
        icon = &Rect(*panel, "Icon", ui::Anchor::TopRight, {-20, 20}, {64, 64});
        icon->AddComponent<ui::Image>()->SetSprite("rounded:12");
        // With a turn and a scale, the icon's maps are more than a shift, so errors in combining
        // or inverting them have something to show in.
        icon->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        icon->GetTransform().SetLocalScale(glm::vec3(1.5f));
        row = GameObject::Create("Row", &panel->GetTransform());  // no rect transform of its own
        chip = &Rect(*row, "Chip", ui::Anchor::BottomLeft, {20, -20}, {120, 48});
        chip->AddComponent<ui::Image>();
        badge = &Rect(*row, "Badge", ui::Anchor::BottomRight, {-20, -20}, {48, 48});
        badge->AddComponent<ui::Image>();
        side = &Rect(hud->GetGameObject(), "Side", ui::Anchor::Left, {40, 0}, {300, 500});
        side->AddComponent<ui::Image>();
        safe = GameObject::Create("Safe", &hud->GetTransform());
        RectTransform::Of(*safe)->StretchFill();
        safe->AddComponent<ui::SafeArea>();
        GameObject& corner = Rect(*safe, "Corner", ui::Anchor::TopLeft, {10, 10}, {80, 80});
        corner.AddComponent<ui::Image>();
        dialog = &Rect(popup->GetGameObject(), "Dialog", ui::Anchor::Center, {0, 200}, {400, 200});
        dialog->AddComponent<ui::Image>();
        // Gives the new objects frames to settle before a test starts changing them.
        Frames(2);
    }

    GameObject& Rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
        return MakeRect(parent, name, anchor, position, size);
    }
    // For objects that have a rect transform. Row begins without one and must not be passed here
    // until it gets one.
    RectTransform& RectOf(GameObject& go) { return *go.GetComponent<RectTransform>(); }

    // Lays out first and then reads, so the values belong to the current state at the current
    // size. The hits and the draw list come after the layout because they are made from it.
    Snapshot Take() {
        ui::Canvas::LayoutAll(pixels);
        Snapshot s;
        for (ui::Canvas* canvas : {hud, popup}) {
            for (const RectTransform* rt : canvas->GetGameObject().GetComponentsInChildren<RectTransform>(true)) {
                s.rects.push_back({rt, rt->GetGameObject().Name(), rt->IsLaidOut(), rt->DrawOrder(),
                                   rt->GroupsAllowInteraction(), rt->GetCanvas(), rt->LocalRect(), rt->CanvasRect(),
                                   rt->ScreenRect(), rt->LocalToCanvas(), rt->LocalToScreen(),
                                   rt->ScreenToLocalMap()});
            }
            for (const ui::RaycastTarget& t : canvas->RaycastTargets()) {
                s.targets.push_back(t.graphic);
                s.targetMaps.push_back(t.screenToLocal);
            }
        }
        // Samples the centres of a 32 by 18 grid, 576 points in all. At 1280x720 the cells are 40
        // pixels wide and high and the first point is {20, 20}. The grid scales with the size, so
        // it spans the screen after a resize too.
        for (float y = 0.5f; y < 18.0f; ++y) {
            for (float x = 0.5f; x < 32.0f; ++x) s.hits.push_back(Events().Raycast(pixels * glm::vec2(x / 32.0f, y / 18.0f)));
        }
        ui::Canvas::DrawAll(pixels, s.draw, ui::UiAssets::Shared());
        return s;
    }

    // The order is the point: the first snapshot may reuse what earlier passes kept, then both
    // canvases forget it, and the second snapshot computes everything anew. The fresh layout is
    // what stays behind, so a difference caused by one change is not carried into the check of the
    // next.
    void ExpectCachedIsFresh(const std::string& change) {
        const Snapshot cached = Take();
        // Both canvases, even if the change touched one, since elements can move between them.
        hud->ForgetLayout();
        popup->ForgetLayout();
        const Snapshot fresh = Take();
        // The counts are asserted before the loops, which use one index for both lists.
        ASSERT_EQ(cached.rects.size(), fresh.rects.size()) << change;
        for (size_t i = 0; i < fresh.rects.size(); ++i) {
            EXPECT_TRUE(cached.rects[i] == fresh.rects[i]) << change << ": " << fresh.rects[i].name;
        }
        EXPECT_EQ(cached.targets, fresh.targets) << change;
        ASSERT_EQ(cached.targetMaps.size(), fresh.targetMaps.size()) << change;
        for (size_t i = 0; i < fresh.targetMaps.size(); ++i) {
            EXPECT_TRUE(SameBits(cached.targetMaps[i], fresh.targetMaps[i])) << change << ": target " << i;
        }
        EXPECT_EQ(cached.hits, fresh.hits) << change;
        ASSERT_EQ(cached.draw.quads.size(), fresh.draw.quads.size()) << change;
        for (size_t i = 0; i < fresh.draw.quads.size(); ++i) {
            EXPECT_TRUE(SameQuad(cached.draw.quads[i], fresh.draw.quads[i])) << change << ": quad " << i;
        }
    }

    // The size used for layout, raycasts and drawing. The resizing changes assign to it, and it
    // stays that way for the changes after them.
    glm::vec2 pixels{1280, 720};
    ui::Canvas* hud = nullptr;
    ui::Canvas* popup = nullptr;
    GameObject* panel = nullptr;
    ui::CanvasGroup* group = nullptr;
    ui::Label* title = nullptr;
    GameObject* icon = nullptr;
    GameObject* row = nullptr;
    GameObject* chip = nullptr;
    GameObject* badge = nullptr;
    GameObject* side = nullptr;
    GameObject* safe = nullptr;
    GameObject* dialog = nullptr;
};

// Applies one change after another to the same tree and checks after each. The changes add up and
// some depend on earlier ones, so their order is part of the test.
TEST_F(LayoutCacheTest, EveryKindOfChangeLeavesTheLayoutAFreshPassWouldMake) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The two changes through the offsets differ on purpose: the first resizes Side to 250x580
    // between its offsets, the second moves both offsets by 20 each way, so the size stays and the
    // position alone changes.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"move a parent", [&] { RectOf(*panel).SetAnchoredPosition({120, -40}); }},
        {"change an anchor", [&] { title->GetRectTransform().SetAnchors({0.0f, 0.0f}, {0.5f, 0.0f}); }},
        {"change a parent's pivot", [&] { RectOf(*panel).SetPivot({0.0f, 0.0f}); }},
        {"resize through the offsets", [&] { RectOf(*side).SetOffsets({10, -300}, {260, 280}); }},
        {"shift through the offsets", [&] { RectOf(*side).SetOffsets({30, -280}, {280, 300}); }},
        {"set a size under stretched anchors", [&] { title->GetRectTransform().SetSize({200, 30}); }},
        {"place an element anew", [&] { RectOf(*dialog).PlaceAt(ui::Anchor::Center, {0, 200}, {420, 200}); }},
        {"stretch to fill", [&] { RectOf(*badge).StretchFill(4, 4, 4, 4); }},
        {"scale a parent's Transform", [&] { panel->GetTransform().SetLocalScale(glm::vec3(0.8f)); }},
        {"turn a parent's Transform", [&] { panel->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 15.0f}); }},
        {"press feedback on an element", [&] { RectOf(*chip).SetFeedbackScale(0.9f); }},
        {"reparent to a parent elsewhere", [&] { icon->GetTransform().SetParent(&side->GetTransform(), false); }},
        {"reparent onto the other canvas", [&] { chip->GetTransform().SetParent(&dialog->GetTransform(), false); }},
        {"switch a branch off", [&] { panel->SetActive(false); }},
        {"switch it on again", [&] { panel->SetActive(true); }},
        {"move a parent while a child is off",
         [&] {
             // The layout pass in the middle runs while the title is off. The panel then moves, so
             // when the title comes back in the next change, its last rectangle belongs to a place
             // where the panel no longer is.
             title->GetGameObject().SetActive(false);
             ui::Canvas::LayoutAll(pixels);
             RectOf(*panel).SetAnchoredPosition({-200, 60});
         }},
        {"switch that child on again", [&] { title->GetGameObject().SetActive(true); }},
        {"reorder siblings", [&] { side->GetTransform().SetAsFirstSibling(); }},
        {"resize the screen to the reference", [&] { pixels = {1920, 1080}; }},
        {"resize the screen to another shape", [&] { pixels = {1024, 768}; }},
        {"match the canvas to the height", [&] { hud->SetMatchWidthOrHeight(1.0f); }},
        {"change the device's safe insets", [&] { ui::SafeArea::SetDeviceInsets({60, 30, 40, 0}); }},
        {"change a text", [&] { title->SetText("A much longer checkpoint title"); }},
        {"a group stops the pointer", [&] { group->SetBlocksRaycasts(false); }},
        {"a group fades", [&] { group->SetAlpha(0.5f); }},
        {"a graphic stops catching the pointer", [&] { side->GetComponent<ui::Image>()->SetRaycastTarget(false); }},
        {"disable a graphic", [&] { dialog->GetComponent<ui::Image>()->SetEnabled(false); }},
        {"give a plain object a rect transform",
         [&] { RectTransform::Of(*row)->PlaceAt(ui::Anchor::Bottom, {0, -10}, {300, 100}); }},
        {"add a child",
         [&] {
             // A new element has no earlier rectangle to reuse, and it shifts the drawing order of
             // what comes after it.
             GameObject& extra = Rect(*panel, "Extra", ui::Anchor::Top, {0, 80}, {90, 30});
             extra.AddComponent<ui::Image>();
         }},
        {"take the rect transform off again",
         [&] {
             // Destruction is carried out during a frame, so one has to run before the check.
             // Badge then has to be laid out against the panel again instead of Row's own
             // rectangle.
             engine::Destroy(row->GetComponent<RectTransform>());
             Frames();
         }},
        {"destroy a branch",
         [&] {
             // Comes last because earlier changes still use Side. The icon was moved under it
             // before and goes with it, so neither pointer may be used after this.
             engine::Destroy(side);
             Frames();
         }},
    };
    // Makes sure that a layout at this size has been kept before the first change. Without it, the
    // entry that changes nothing would have no finished pass at this size to reuse.
    Take();
    for (const Change& c : changes) {
        c.apply();
        ExpectCachedIsFresh(c.name);
    }
}

}  // namespace
