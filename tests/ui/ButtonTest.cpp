/*
 * Plays pointer and key input against buttons on a canvas and checks their clicks, visible state,
 * listeners and keyboard focus. Each button made by the fixture records its name in a shared list,
 * so the tests read both how many clicks arrived and in which order. Input goes through the
 * fixture's event system, and Frames runs the updates that layout and fades need before positions
 * and colours are read. The last case covers the Escape listeners of that same event system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Key;

// Every test gets a fresh fixture, so no click, focus or listener carries over from one to the
// next.
class ButtonTest : public ui_test::UiFixture {
protected:
    ButtonTest() {
        SetScreen({1920, 1080});
        canvas = &MakeCanvas();
    }
    // Places the button by its centre, relative to the parent or to the canvas when no parent is
    // given.
    ui::Button& MakeButton(const char* name, glm::vec2 position, glm::vec2 size = {200, 100},
                           GameObject* parent = nullptr) {
        GameObject& go = MakeRect(parent ? *parent : canvas->GetGameObject(), name, ui::Anchor::Center, position, size);
        go.AddComponent<ui::Image>();
        ui::Button* b = go.AddComponent<ui::Button>();
        // Keeps the pointer and not a copy of the text, so the name must outlive the button; the
        // tests pass string literals.
        b->OnClick().AddListener([this, name] { clicks.emplace_back(name); });
        return *b;
    }
    // Gives a point in screen coordinates, as the pointer calls expect. The tests run Frames first
    // so that the rectangle has been laid out.
    static glm::vec2 Centre(const ui::Button& b) {
        return b.GetGameObject().GetComponent<ui::RectTransform>()->ScreenRect().Center();
    }
    ui::Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOverIt) {
    ui::Button& ok = MakeButton("ok", {0, 0});
    Frames();
    const glm::vec2 inside = Centre(ok);
    const glm::vec2 outside{100, 100};
    struct Case {
        const char* what;
        glm::vec2 down, up;
        size_t clicks;
    };
    const Case cases[] = {
        {"down and up inside", inside, inside, 1},
        {"released outside", inside, outside, 0},
        {"pressed outside", outside, inside, 0},
        {"moved within the button", inside, inside + glm::vec2(60, 30), 1},
    };
    for (const Case& c : cases) {
        // The cases share one button and one list, so leftovers would be counted in the next case.
        clicks.clear();
        Press(c.down);
        Release(c.up);
        EXPECT_EQ(clicks.size(), c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, ShowsPressedOnlyWhileThePointerStaysOnIt) {
    ui::Button& ok = MakeButton("ok", {0, 0});
    Frames();
    Press(Centre(ok));
    EXPECT_EQ(ok.CurrentState(), ui::SelectionState::Pressed);
    // The pointer is still held down here. Leaving the button drops the pressed look, but the
    // press is remembered, so moving back shows it again without a new press.
    MoveTo({100, 100});
    Frames();
    EXPECT_EQ(ok.CurrentState(), ui::SelectionState::Normal);
    MoveTo(Centre(ok));
    // Several frames, because the state changes at once but the tint takes time to fade.
    Frames(10);
    EXPECT_EQ(ok.CurrentState(), ui::SelectionState::Pressed);
    EXPECT_EQ(ok.TargetGraphic()->Tint(), ok.Colors().pressed) << "the tint has faded to the pressed colour";
    Release(Centre(ok));
    // The pointer has not left, so the state falls back to Highlighted and not to Normal.
    EXPECT_EQ(ok.CurrentState(), ui::SelectionState::Highlighted);
}

TEST_F(ButtonTest, SpriteSwapAndPressScaleFollowTheState) {
    ui::Button& b = MakeButton("swap", {0, 0});
    auto* image = b.GetComponent<ui::Image>();
    image->SetSprite("rounded:20");
    b.SetTransition(ui::Transition::SpriteSwap);
    // The order is highlighted, pressed, disabled, as the checks below show. There is no normal
    // entry: in that state the image's own sprite is used.
    b.SetSprites({"rounded:24", "rounded:8", "rounded:4"});
    b.SetPressScale(0.9f);
    Frames();
    Press(Centre(b));
    // Gives the press scale time to settle near 0.9.
    Frames(10);
    EXPECT_EQ(image->OverrideSprite(), "rounded:8");
    EXPECT_NEAR(b.GetComponent<ui::RectTransform>()->FeedbackScale(), 0.9f, 1e-3f);
    EXPECT_EQ(image->Sprite(), "rounded:20") << "the designer's sprite is kept";
    Release(Centre(b));
    Frames(10);
    EXPECT_EQ(image->OverrideSprite(), "rounded:24") << "highlighted while the pointer is over it";
    EXPECT_EQ(b.GetComponent<ui::RectTransform>()->FeedbackScale(), 1.0f);
    b.SetInteractable(false);
    Frames();
    EXPECT_EQ(image->OverrideSprite(), "rounded:4");
    // Deactivating must take back the override, or the image would go on showing the disabled
    // sprite.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(image->OverrideSprite(), "") << "a disabled button leaves the image as designed";
}

TEST_F(ButtonTest, NotInteractableButtonsIgnoreThePointer) {
    ui::Button& own = MakeButton("own switch off", {-400, 0});
    GameObject& group = MakeRect(canvas->GetGameObject(), "Group", ui::Anchor::Center, {400, 0}, {400, 400});
    // The switch is on the parent only. The button below is left interactable itself, so Disabled
    // can come only from its group.
    group.AddComponent<ui::CanvasGroup>()->SetInteractable(false);
    ui::Button& grouped = MakeButton("under a group", {0, 0}, {200, 100}, &group);
    own.SetInteractable(false);
    Frames(2);
    for (ui::Button* b : {&own, &grouped}) {
        Click(Centre(*b));
        EXPECT_EQ(b->CurrentState(), ui::SelectionState::Disabled) << b->GetGameObject().Name();
    }
    EXPECT_TRUE(clicks.empty());
    // Nothing is set on the button again: its state follows the group.
    group.GetComponent<ui::CanvasGroup>()->SetInteractable(true);
    Click(Centre(grouped));
    EXPECT_EQ(clicks, std::vector<std::string>{"under a group"});
}

TEST_F(ButtonTest, ListenersCanBeRemovedAndReplaced) {
    ui::Button& b = MakeButton("original", {0, 0});
    std::vector<std::string> calls;
    const ui::ListenerId second = b.OnClick().AddListener([&] { calls.emplace_back("second"); });
    b.OnClick().AddListener([&] { calls.emplace_back("third"); });
    EXPECT_TRUE(b.OnClick().RemoveListener(second));
    // An id is good for one removal; the second attempt finds nothing and says so.
    EXPECT_FALSE(b.OnClick().RemoveListener(second));
    Frames();
    Click(Centre(b));
    // The listener added by MakeButton is still there beside the third one.
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(calls, std::vector<std::string>{"third"});

    // Also drops the listener from MakeButton, which is why clicks stays empty below.
    b.OnClick().RemoveAllListeners();
    b.OnClick().AddListener([&] { calls.emplace_back("replacement"); });
    calls.clear();
    clicks.clear();
    Click(Centre(b));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(calls, std::vector<std::string>{"replacement"});
}

TEST_F(ButtonTest, ListenerRemovedDuringAClickIsNotCalled) {
    ui::Button& b = MakeButton("b", {0, 0});
    std::vector<std::string> calls;
    // Captured by reference, since the id exists only once the second listener has been added,
    // after the lambda that uses it.
    ui::ListenerId later = 0;
    b.OnClick().AddListener([&] {
        calls.emplace_back("first");
        // Changes the list while it is being called: the removed listener must be skipped although
        // its turn had not come, and the one added next must wait for a later click.
        b.OnClick().RemoveListener(later);
        b.OnClick().AddListener([&] { calls.emplace_back("added during the click"); });
    });
    later = b.OnClick().AddListener([&] { calls.emplace_back("removed"); });
    // Calls the button directly, without pointer or frames, so only the handling of listeners is
    // tested.
    b.Press();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    b.OnClick().RemoveAllListeners();
    b.Press();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, TabMovesFocusThroughInteractableButtonsAndEnterPresses) {
    MakeButton("left", {-400, 0});
    // Lies between the other two, so each Tab from left to right has to skip it.
    MakeButton("off", {0, 0}).SetInteractable(false);
    MakeButton("right", {400, 0});
    Frames();
    Tap(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "nothing has focus yet";
    Tap(Key::Tab);
    Tap(Key::Enter);
    Tap(Key::Tab);
    Tap(Key::Enter);
    Tap(Key::Tab);  // wraps around
    Tap(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"left", "right", "left"}));

    In().SetKey(Key::LeftShift, true);
    // Focus is on left, the first button, so going back wraps round to the last one.
    Tap(Key::Tab);
    In().SetKey(Key::LeftShift, false);
    Tap(Key::Enter);
    EXPECT_EQ(clicks.back(), "right") << "shift+tab goes back";
}

TEST_F(ButtonTest, ArrowsMoveFocusOnlyOnceSomethingHasIt) {
    ui::Button& a = MakeButton("a", {-400, 0});
    ui::Button& b = MakeButton("b", {0, 0});
    // A larger y is further down the screen, so Down leads here from b.
    ui::Button& below = MakeButton("below", {0, 300});
    Frames();
    Tap(Key::Right);
    EXPECT_EQ(Events().Focused(), nullptr) << "arrows steer the car while no menu has focus";
    Tap(Key::Tab);
    EXPECT_EQ(Events().Focused(), &a);
    Tap(Key::Right);
    EXPECT_EQ(Events().Focused(), &b);
    Tap(Key::Down);
    EXPECT_EQ(Events().Focused(), &below);
    Tap(Key::Down);
    EXPECT_EQ(Events().Focused(), &below) << "nothing further down";
    // This point lies on none of the buttons, so the focus is cleared and not moved to another
    // one.
    Press({50, 50});
    EXPECT_EQ(Events().Focused(), nullptr) << "a pointer press clears the focus";
}

TEST_F(ButtonTest, ButtonsCoveredByAPopupCannotTakeTheFocus) {
    MakeButton("under", {0, 0});
    GameObject& popup = MakeRect(canvas->GetGameObject(), "Popup", ui::Anchor::Center, {0, 0}, {1000, 600});
    // The image is what covers the button beneath: it is 1000 by 600 over the same centre and was
    // added later.
    popup.AddComponent<ui::Image>();
    MakeButton("popup", {0, 200}, {200, 100}, &popup);
    Frames();
    Tap(Key::Tab);
    Tap(Key::Enter);
    Tap(Key::Tab);
    Tap(Key::Enter);
    // With the covered button left out, the popup's own is the only stop, so the second Tab
    // returns to it. A reachable button beneath would show up as "under".
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup", "popup"}));
}

TEST_F(ButtonTest, EscapeCallsBackListenersNewestFirstUntilOneTakesIt) {
    std::vector<std::string> calls;
    Events().SubscribeBack([&] {
        calls.emplace_back("menu");
        return true;
    });
    const auto popup = Events().SubscribeBack([&] {
        calls.emplace_back("popup");
        // Returning true ends the round, so the older menu listener is not reached while the popup
        // is open.
        return true;
    });
    Events().SubscribeBack([&] {
        calls.emplace_back("observer");
        // Returning false only watches: the key passes on to the next older listener.
        return false;
    });
    Tap(Key::Escape);
    EXPECT_EQ(calls, (std::vector<std::string>{"observer", "popup"}));
    // Once the popup's listener is gone, the same key reaches the menu.
    Events().UnsubscribeBack(popup);
    calls.clear();
    Tap(Key::Escape);
    EXPECT_EQ(calls, (std::vector<std::string>{"observer", "menu"}));
}

}  // namespace
