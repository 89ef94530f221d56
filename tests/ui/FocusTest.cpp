/*
 * Builds small screens on one canvas, drives them with keyboard, gamepad and pointer input, and
 * checks which element holds the focus and what the draw pass adds to mark it. Tests create their
 * elements first and run frames so that these are laid out, then set the focus or feed input, run
 * frames again and read the result from the event system. Input state persists until it is
 * changed, so a held key, button or stick has to be put back before the next step. Mark tests
 * compare whole draw lists, taken without a frame in between where time must not pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/Widgets.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::GameObject;
using engine::Key;

class FocusTest : public ui_test::UiFixture {
protected:
    // The screen gets its size before the canvas exists. 1920x1080 is the canvas's reference size,
    // so canvas units and pixels are the same until a test changes the screen.
    FocusTest() {
        SetScreen({1920, 1080});
        canvas = &MakeCanvas();
    }
    // Places the button by the offset of its centre from the parent's centre, with y growing
    // downwards: {0, 300} lies below {0, 0}. The default size of 300x100 decides which buttons
    // overlap across, so tests about directions pass their own.
    ui::Button& MakeButton(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size = {300, 100}) {
        GameObject& go = MakeRect(parent, name, ui::Anchor::Center, position, size);
        go.AddComponent<ui::Image>()->SetSprite("rounded:24");
        return *go.AddComponent<ui::Button>();
    }
    // Runs the draw pass alone, into a new list. No frame goes by, so two calls in a row differ
    // just by what the test changed between them.
    ui::DrawList Draw() {
        ui::DrawList list;
        ui::Canvas::DrawAll(glm::vec2(In().ScreenSize()), list, ui::UiAssets::Shared());
        return list;
    }
    // Smallest rectangle around the corners of a run of quads. The limits start inverted so that
    // the first corner replaces both; with a count of 0 they would stay inverted, which is why
    // callers assert that there is a mark first.
    static ui::Rect Bounds(const ui::DrawList& list, std::size_t first, std::size_t count) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (std::size_t i = first; i < first + count; ++i) {
            for (const glm::vec2& p : list.quads[i].positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        return ui::Rect::FromMinMax(lo, hi);
    }
    // In screen pixels, the same space as the quad positions in a draw list, so the two can be
    // compared directly.
    static ui::Rect ScreenRectOf(const ui::Selectable& s) {
        return s.GetGameObject().GetComponent<ui::RectTransform>()->ScreenRect();
    }
    // The stick stays where it is put until the next call. Callers run a frame after pushing it
    // and another after centring it, otherwise the event system would never see the position in
    // between.
    void Stick(float x, float y) {
        In().SetGamepadConnected(true);
        In().SetGamepadAxis(GamepadAxis::LeftX, x);
        In().SetGamepadAxis(GamepadAxis::LeftY, y);
    }
    // Runs frames with the button down and again with it up, so a following tap of the same button
    // counts as a new press and not as the same one held.
    void TapPad(GamepadButton b) {
        In().SetGamepadButton(b, true);
        Frames();
        In().SetGamepadButton(b, false);
        Frames();
    }

    ui::Canvas* canvas = nullptr;
};

// Compares a draw list without focus to one with it: the mark has to be a contiguous run of extra
// quads at the right depth, and it has to follow the element through screen sizes, deactivation
// and loss of focus.
TEST_F(FocusTest, MarkIsDrawnAroundTheFocusedElementAboveItsSiblingsOnlyWhileFocused) {
    GameObject& panel = MakeRect(canvas->GetGameObject(), "Panel", ui::Anchor::Center, {0, 0}, {1200, 600});
    panel.AddComponent<ui::Image>()->SetColor(ui::Rgb(0x202020));
    ui::Button& button = MakeButton(panel, "Button", {0, 0});
    // A later sibling overlapping the button's edge, and a later branch (a popup) over all.
    GameObject& sibling = MakeRect(panel, "Badge", ui::Anchor::Center, {150, -50}, {60, 60});
    // Green and blue appear on one element each, so a quad's colour is enough to find that element
    // in the draw list.
    sibling.AddComponent<ui::Image>()->SetColor(ui::Rgb(0x00FF00));
    // The badge spans 120 to 180 across while the button ends at 150, so it lies over the button's
    // corner. It is drawn there but does not catch the pointer.
    sibling.GetComponent<ui::Image>()->SetRaycastTarget(false);
    GameObject& later = MakeRect(canvas->GetGameObject(), "Later", ui::Anchor::TopLeft, {0, 0}, {50, 50});
    later.AddComponent<ui::Image>()->SetColor(ui::Rgb(0x0000FF));
    Frames();

    const ui::DrawList plain = Draw();
    EXPECT_EQ(plain.focusMarkCount, 0u);

    // No frame runs between setting the focus and drawing: the mark has to show in the very next
    // draw.
    Events().SetFocus(&button);
    const ui::DrawList focused = Draw();
    ASSERT_GT(focused.focusMarkCount, 0u);
    EXPECT_EQ(focused.quads.size(), plain.quads.size() + focused.focusMarkCount) << "the mark adds, changes nothing";
    // Position of the first quad whose first corner has the given colour. Quads are drawn in list
    // order, so a lower index means further below.
    auto indexOf = [&](const ui::Color& c) {
        const auto it = std::find_if(focused.quads.begin(), focused.quads.end(),
                                     [&](const ui::DrawQuad& q) { return q.colors[0] == c; });
        return static_cast<std::size_t>(it - focused.quads.begin());
    };
    EXPECT_LT(indexOf(ui::Rgb(0x00FF00)), focused.focusMarkFirst) << "above the siblings";
    EXPECT_GE(indexOf(ui::Rgb(0x0000FF)), focused.focusMarkFirst + focused.focusMarkCount)
        << "below what is drawn after the element's parent";

    // Around the element, the same distance out in canvas units at every screen size.
    for (const glm::ivec2 size :
         {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2560, 1440), glm::ivec2(1024, 768)}) {
        SetScreen(size);
        // The new screen size needs a frame to reach the layout before the element's rectangle is
        // read.
        Frames();
        const ui::DrawList list = Draw();
        ASSERT_GT(list.focusMarkCount, 0u) << size.x;
        // The reach is in canvas units and the rectangles are in pixels. At 1280x720 the scale is
        // 720 / 1080, about 0.67, so the mark stands out two thirds as many pixels as at
        // 1920x1080.
        const float reach = ui::FocusMarkStyle::Reach() * canvas->ScaleFactor();
        const ui::Rect r = ScreenRectOf(button);
        const ui::Rect mark = Bounds(list, list.focusMarkFirst, list.focusMarkCount);
        // One pixel of tolerance leaves room for rounding of the mark's edges.
        EXPECT_NEAR(mark.XMin(), r.XMin() - reach, 1.0f) << size.x;
        EXPECT_NEAR(mark.YMin(), r.YMin() - reach, 1.0f) << size.x;
        EXPECT_NEAR(mark.XMax(), r.XMax() + reach, 1.0f) << size.x;
        EXPECT_NEAR(mark.YMax(), r.YMax() + reach, 1.0f) << size.x;
    }

    // The focus is not cleared here and no frame runs, so the draw pass itself has to notice that
    // the element is inactive.
    button.GetGameObject().SetActive(false);
    EXPECT_EQ(Draw().focusMarkCount, 0u) << "an inactive element shows no mark";
    button.GetGameObject().SetActive(true);
    Frames();
    Events().SetFocus(nullptr);
    EXPECT_EQ(Draw().focusMarkCount, 0u);
}

// With game time stopped, the mark's colour must still change while its corners and sprites stay
// exactly the same.
TEST_F(FocusTest, MarkPulsesOnRealTimeWithoutMoving) {
    ui::Button& button = MakeButton(canvas->GetGameObject(), "Button", {0, 0});
    Frames();
    Events().SetFocus(&button);
    engine::Time::SetTimeScale(0.0f);  // paused
    const ui::DrawList a = Draw();
    Frames(21);  // a third of a second of real time, a quarter of the pulse
    // Sampling after a part of the pulse matters: after a whole pulse the colour would be back
    // where it began and the change would go unseen.
    const ui::DrawList b = Draw();
    // The time scale is global to the process. It is put back before the first assertion that can
    // leave the test early, so a failure does not stop time for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ(a.focusMarkCount, b.focusMarkCount);
    // One quad with a new colour is enough; the pulse need not reach all parts of the mark.
    bool colourChanged = false;
    for (std::size_t i = 0; i < a.focusMarkCount; ++i) {
        const ui::DrawQuad& qa = a.quads[a.focusMarkFirst + i];
        const ui::DrawQuad& qb = b.quads[b.focusMarkFirst + i];
        EXPECT_EQ(qa.positions, qb.positions);
        EXPECT_EQ(qa.uvs, qb.uvs) << "the same sprites, not rasterised again";
        colourChanged = colourChanged || qa.colors[0] != qb.colors[0];
    }
    EXPECT_TRUE(colourChanged);
}

// With nothing focused, a push does not move from anywhere, it picks a starting element. That is
// the first one even when the push is to the right, where the second lies.
TEST_F(FocusTest, ArrowsStartTheFocusOnlyWhenSwitchedOnWhileTheDPadAlwaysMay) {
    ui::Button& first = MakeButton(canvas->GetGameObject(), "First", {-400, 0});
    MakeButton(canvas->GetGameObject(), "Second", {400, 0});
    Frames();
    struct Case {
        const char* name;
        bool arrowsStartFocus;
        std::function<void()> push;
        bool focuses;
    };
    // A push of 0.8 counts. The push of {0.4, 0.3} has a length of 0.5 (0.16 + 0.09 = 0.25) and
    // does not. The stick cases end with the stick centred, so one case does not hold it into the
    // next.
    const Case cases[] = {
        {"arrow key, off", false, [&] { Tap(Key::Right); }, false},
        {"arrow key, on", true, [&] { Tap(Key::Right); }, true},
        {"stick, off", false, [&] { Stick(0.8f, 0.0f), Frames(), Stick(0.0f, 0.0f), Frames(); }, false},
        {"stick, on", true, [&] { Stick(0.8f, 0.0f), Frames(), Stick(0.0f, 0.0f), Frames(); }, true},
        {"stick below the threshold", true, [&] { Stick(0.4f, 0.3f), Frames(), Stick(0.0f, 0.0f), Frames(); }, false},
        {"d-pad, off", false, [&] { TapPad(GamepadButton::DPadRight); }, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since with an element already focused the push would move the
        // focus instead of starting it.
        Events().SetFocus(nullptr);
        Events().SetArrowsStartFocus(c.arrowsStartFocus);
        c.push();
        EXPECT_EQ(Events().Focused(), c.focuses ? &first : nullptr) << c.name << ": the first, as Tab gives";
    }

    // A stick already pushed (steering) when a menu switches the arrows on must come back to
    // the middle before it moves anything.
    Events().SetFocus(nullptr);
    Events().SetArrowsStartFocus(false);
    // The push begins while arrows may not start the focus, and lasts some frames so that it is an
    // old push by the time they may.
    Stick(-1.0f, 0.0f);
    Frames(3);
    Events().SetArrowsStartFocus(true);
    // 40 frames are about 0.67 s, longer than the 0.4 s after which a held direction repeats, so a
    // repeat of the old push would show up here.
    Frames(40);
    EXPECT_EQ(Events().Focused(), nullptr);
    Stick(0.0f, 0.0f);
    // The frame at the centre is what makes the following push a new one. Without it the stick
    // would seem never to have left the side.
    Frames();
    Stick(-1.0f, 0.0f);
    Frames();
    EXPECT_EQ(Events().Focused(), &first);
}

// Counts the steps of a slider while a direction is held. The same timetable has to hold for each
// source of directions and for two of them at once.
TEST_F(FocusTest, HeldDirectionsActAtOnceThenRepeatAfterADelayThenSteadily) {
    ui::Slider* slider = ui::CreateSlider(canvas->GetTransform(), "Slider");
    slider->SetRange(0.0f, 100.0f);
    // Whole numbers over 0 to 100 make a step exactly 1, so the slider's value is the number of
    // steps taken and can be compared without tolerance.
    slider->SetWholeNumbers(true);
    Frames();
    struct Source {
        const char* name;
        std::function<void(bool)> hold;
    };
    // Each entry presses with true and lets go with false. The last one points the stick and the
    // d-pad the same way: together they must count as one held direction, not give two steps at a
    // time.
    const Source sources[] = {
        {"arrow key", [&](bool on) { In().SetKey(Key::Right, on); }},
        {"d-pad", [&](bool on) { In().SetGamepadButton(GamepadButton::DPadRight, on); }},
        {"stick", [&](bool on) { Stick(on ? 0.9f : 0.0f, on ? 0.2f : 0.0f); }},
        {"stick and d-pad together",
         [&](bool on) { Stick(on ? 0.9f : 0.0f, 0.0f), In().SetGamepadButton(GamepadButton::DPadRight, on); }},
    };
    // Frames of 1/60 s held, counting the first: steps at 0, 0.4, 0.55, 0.7 and 0.85 s.
    const std::pair<int, float> expected[] = {{1, 1}, {20, 1}, {30, 2}, {38, 3}, {47, 4}, {56, 5}};
    for (const Source& s : sources) {
        // The focus is set directly rather than with Tab, and the value starts from 0, so the held
        // direction alone accounts for the steps.
        slider->SetValue(0.0f);
        Events().SetFocus(slider);
        s.hold(true);
        int held = 0;
        // The first step falls in frame 1 and the next ones in frames 25, 34, 43 and 52 (0.4 s is
        // 24 frames after the first). The samples sit a few frames away from these, so a rounding
        // difference of one frame does not matter; the last, at 56, comes before the sixth step at
        // 61.
        for (const auto& [frames, steps] : expected) {
            // The table counts frames from the start of the hold, so just the difference is run:
            // from 20 to 30 that is 10 more.
            Frames(frames - held);
            held = frames;
            EXPECT_EQ(slider->Value(), steps) << s.name << " after " << frames << " frames";
        }
        s.hold(false);
        // Half a second without input: a direction that was still held would step again in that
        // time.
        Frames(30);
        EXPECT_EQ(slider->Value(), 5.0f) << s.name << ": released";
    }
}

TEST_F(FocusTest, SettingsRowSliderStepsWithLeftAndRightAndClamps) {
    // As the settings screen builds its rows: a panel, a label and a slider from the widgets.
    ui::Image* body = ui::CreatePanel(canvas->GetTransform(), "Panel", {1100, 820});
    // The widget returns the image of the panel's body. The row goes under the body's parent,
    // which makes it a sibling of the body and not a child.
    engine::Transform& panel = *body->GetTransform().Parent();
    ui::Label* label = ui::CreateLabel(panel, "MusicText", "Music: 50", ui::Theme::BodySize, ui::Theme::TextLight,
                                       ui::TextAlignment::MiddleLeft);
    ui::RectTransform::Of(label->GetGameObject())->PlaceAt(ui::Anchor::Top, {-270, 220}, {380, 70});
    ui::Slider* slider = ui::CreateSlider(panel, "MusicSlider");
    ui::RectTransform::Of(slider->GetGameObject())->PlaceAt(ui::Anchor::Top, {190, 220}, {520, 44});
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    // Set without notifying, so the list of reported values is still empty when the key presses
    // begin and its size counts them exactly.
    slider->SetValueWithoutNotify(0.5f);
    Frames();

    // The slider is the one focusable element on the screen, so Tab has to land on it.
    Tap(Key::Tab);
    ASSERT_EQ(Events().Focused(), slider);
    Tap(Key::Right);
    Tap(Key::Right);
    Tap(Key::Left);
    ASSERT_EQ(values.size(), 3u);
    // A step is a twentieth of the range: 0.5 goes to 0.55, then 0.6, then back to 0.55. The
    // tolerance covers the rounding of repeated additions.
    EXPECT_NEAR(values[0], 0.55f, 1e-5f);
    EXPECT_NEAR(values[1], 0.6f, 1e-5f);
    EXPECT_NEAR(values[2], 0.55f, 1e-5f);
    // From 0.55 it takes 9 steps to reach 1, so the rest of the 12 push against the end. Clamping
    // gives exactly 1, hence the exact comparison.
    for (int i = 0; i < 12; ++i) Tap(Key::Right);
    EXPECT_EQ(slider->Value(), 1.0f);
    const std::size_t reported = values.size();
    Tap(Key::Right);
    EXPECT_EQ(values.size(), reported) << "nothing more to report once clamped";
    EXPECT_EQ(Events().Focused(), slider) << "left and right stay with the slider";

    slider->SetRange(0.0f, 10.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(10.0f);
    // A twentieth of this range would be 0.5, less than the smallest change whole numbers allow,
    // so the step becomes 1 and the value goes from 10 to 9.
    TapPad(GamepadButton::DPadLeft);
    EXPECT_EQ(slider->Value(), 9.0f) << "whole numbers step by one";

    // Its centre bare of its own parts (no track catching the pointer, the knob at one end):
    // it lies on the panel, nothing covers it, so it still takes the focus.
    slider->GetTransform().Find("Track")->GetGameObject().GetComponent<ui::Image>()->SetRaycastTarget(false);
    slider->SetValue(0.0f);
    Events().SetFocus(nullptr);
    Frames();
    Tap(Key::Tab);
    EXPECT_EQ(Events().Focused(), slider);
}

TEST_F(FocusTest, ArrowsGoToTheNearestElementAheadThatOverlapsAcross) {
    // The settings screen's shape: a small close button at the top right, two wide slider
    // rows below it reaching under it, buttons further down nearer its centre line.
    GameObject& root = canvas->GetGameObject();
    // Close spans 432 to 528 across and the sliders -70 to 450, an overlap of just 18 units. That
    // is enough for Down to reach Music, although Wheel's centre is closer to Close's centre line.
    ui::Button& close = MakeButton(root, "Close", {480, -340}, {96, 96});
    ui::Slider* music = ui::CreateSlider(canvas->GetTransform(), "Music");
    ui::RectTransform::Of(music->GetGameObject())->PlaceAt(ui::Anchor::Center, {190, -190}, {520, 44});
    ui::Slider* sound = ui::CreateSlider(canvas->GetTransform(), "Sound");
    ui::RectTransform::Of(sound->GetGameObject())->PlaceAt(ui::Anchor::Center, {190, -90}, {520, 44});
    // Wheel spans 205 to 455. Privacy ends at -20, so going up from Privacy passes Wheel by and
    // finds Sound, which begins at -70 and overlaps it by 50.
    ui::Button& wheel = MakeButton(root, "Wheel", {330, 30}, {250, 90});
    ui::Button& privacy = MakeButton(root, "Privacy", {-240, 310}, {440, 96});
    ui::Button& more = MakeButton(root, "More", {240, 310}, {440, 96});
    Frames();
    Events().SetFocus(&close);
    const std::pair<Key, const ui::Selectable*> route[] = {
        {Key::Down, music},    {Key::Down, sound}, {Key::Down, &wheel}, {Key::Down, &more},
        {Key::Left, &privacy}, {Key::Up, sound},   {Key::Up, music},    {Key::Up, &close}};
    // Each key starts from where the one before it led, so the order of the route matters and a
    // wrong turn also shows in the steps after it.
    for (const auto& [key, expected] : route) {
        Tap(key);
        EXPECT_EQ(Events().Focused(), expected) << expected->GetGameObject().Name();
    }
}

TEST_F(FocusTest, KeyboardNavigatingFollowsTheLastKindOfInput) {
    MakeButton(canvas->GetGameObject(), "Button", {0, 0});
    Frames();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool keyboard;
    };
    // Pointer steps alternate with key and gamepad steps, so each of these has to flip the flag by
    // itself. The press happens where the pointer already is, which shows that a press counts
    // without movement. The idle frame at the end must leave the flag as it was.
    const Step steps[] = {
        {"tab", [&] { Tap(Key::Tab); }, true},
        {"pointer moves", [&] { MoveTo({300, 300}), Frames(); }, false},
        {"arrow key", [&] { Tap(Key::Down); }, true},
        {"pointer presses where it is", [&] { Press({300, 300}), Release({300, 300}); }, false},
        {"d-pad", [&] { TapPad(GamepadButton::DPadUp); }, true},
        {"pointer moves again", [&] { MoveTo({310, 300}), Frames(); }, false},
        {"stick", [&] { Stick(0.0f, -0.9f), Frames(), Stick(0.0f, 0.0f), Frames(); }, true},
        {"an idle frame", [&] { Frames(); }, true},
    };
    // Before any input the answer is no.
    EXPECT_FALSE(Events().KeyboardNavigating());
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Events().KeyboardNavigating(), s.keyboard) << s.name;
    }
}

// Asks for the focus in a screen at the moment it is shown, which is when a popup does so.
TEST_F(FocusTest, FocusFirstUnderPicksAScreensFirstFocusableElement) {
    GameObject& menu = MakeRect(canvas->GetGameObject(), "Menu", ui::Anchor::Center, {0, -300}, {1600, 200});
    ui::Button& menuButton = MakeButton(menu, "Menu Button", {0, 0});
    GameObject& popup = MakeRect(canvas->GetGameObject(), "Popup", ui::Anchor::Center, {0, 200}, {1600, 400});
    // Comes before Ok but cannot be used, so the search has to pass over it.
    MakeButton(popup, "Locked", {-500, 0}).SetInteractable(false);
    ui::Button& ok = MakeButton(popup, "Ok", {0, 0});
    MakeButton(popup, "Cancel", {500, 0});
    GameObject& empty = MakeRect(canvas->GetGameObject(), "Empty", ui::Anchor::TopLeft, {0, 0}, {100, 100});
    // Switched off before the first frame, so no layout of the popup exists when it is shown
    // below.
    popup.SetActive(false);
    Frames();
    Events().SetFocus(&menuButton);

    popup.SetActive(true);  // shown this frame, not laid out yet
    // Returns the element it gave the focus to, and has to find it without a frame in between.
    EXPECT_EQ(Events().FocusFirstUnder(popup), &ok);
    EXPECT_EQ(Events().Focused(), &ok);
    EXPECT_EQ(Events().FocusFirstUnder(empty), nullptr);
    EXPECT_EQ(Events().Focused(), &ok) << "nothing there: the focus stays";
}

// A button still growing in (scale 0) cannot hold the focus yet: it takes it once it has come,
// unless the wait runs out, the focus goes elsewhere or the pointer is used meanwhile.
TEST_F(FocusTest, FocusWhenReadyWaitsForAnElementGrowingIn) {
    // The one that will be shrunk. The other button gives the focus somewhere else to go during
    // the wait.
    ui::Button& growing = MakeButton(canvas->GetGameObject(), "Growing", {0, 0});
    ui::Button& other = MakeButton(canvas->GetGameObject(), "Other", {0, 300});
    Frames();
    // What happens between the request and the button's arrival, and whether the button then gets
    // the focus.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool focused;
    };
    // The press at {5, 5} is in the screen's corner, away from both buttons, so it is the use of
    // the pointer that counts and not a click on something. 60 frames are a full second, twice the
    // wait asked for.
    const Case cases[] = {
        {"it comes in time", [] {}, true},
        {"the focus moves on", [&] { Events().SetFocus(&other); }, false},
        {"the pointer is used", [&] { Press({5, 5}), Release({5, 5}); }, false},
        {"the wait runs out", [&] { Frames(60); }, false},
    };
    for (const Case& c : cases) {
        // Needed in each round, because the pointer case leaves keyboard navigation switched off.
        Tap(Key::Tab);  // keyboard navigation
        growing.GetTransform().SetLocalScale(glm::vec3(0.0f));
        // Lets the layout see scale 0, so that the button, which Tab may just have focused, no
        // longer holds the focus when the wait begins.
        Frames();
        Events().FocusWhenReady(&growing, 0.5f);
        Frames();
        EXPECT_NE(Events().Focused(), &growing) << c.name;
        c.meanwhile();
        growing.GetTransform().SetLocalScale(glm::vec3(1.0f));
        // Gives the full scale time to reach the layout and a waiting request time to act on it.
        Frames(2);
        EXPECT_EQ(Events().Focused() == &growing, c.focused) << c.name;
        // Granted, replaced, cancelled or expired, a request must not linger, or it could take the
        // focus much later.
        EXPECT_EQ(Events().PendingFocus(), nullptr) << c.name;
    }
}

}  // namespace
