/*
 * Tests the screen controller and the state animator on small stand-alone screens, without booting
 * the game. The fixture builds a controller with two main screens and one popup, and the tests
 * show, push, pop and hide them and step frames in between. Screens count their callbacks, which
 * reveals work that is put off to a later frame or dropped. Effects and animations are checked by
 * the transform, colour and alpha they leave behind.
 */
#include <gtest/gtest.h>

#include "game/gui/GUIController.h"
#include "game/gui/VUIAnimator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Counts the callbacks the controller makes, so a test can tell a screen that is merely marked as
// shown from one whose OnShow has run.
class CountingScreen : public GUIScreen {
public:
    int shows = 0, hides = 0, ends = 0;
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    void EndEffect() override { ++ends; }
};
// The classes are empty because lookup goes by type, so each screen needs a class of its own.
// ScreenDerivedFromA is never created and serves for lookups that must fail.
class ScreenA : public CountingScreen {};
class ScreenB : public CountingScreen {};
class ScreenP : public CountingScreen {};
class ScreenDerivedFromA : public ScreenA {};

class ScreenManagerTest : public testing_support::GameFixture {
protected:
    ScreenManagerTest() {
        LoadEmptyScene();
        root = ui::CreateUiObject("Screens");
        gui = GameObject::Create("GUIController")->AddComponent<GUIController>();
        // The controller needs its root before any screen is made or shown.
        gui->screensRoot = root;
        a = Make<ScreenA>("A", ScreenLayer::Main);
        b = Make<ScreenB>("B", ScreenLayer::Main);
        p = Make<ScreenP>("P", ScreenLayer::Popup);
        Frames(1);
    }
    // Builds a screen under the common root, leaves it inactive as it would be before its first
    // show, and registers it with the controller by hand. The game object owns the component; the
    // returned pointer is only for the test's use.
    template <class T>
    T* Make(const std::string& name, ScreenLayer layer) {
        GameObject* go = ui::CreateUiObject(name, &root->GetTransform());
        T* s = go->AddComponent<T>();
        s->guiLayer = layer;
        go->SetActive(false);
        gui->currentScreens.emplace_back(s);
        return s;
    }
    GameObject* root = nullptr;
    GUIController* gui = nullptr;
    ScreenA* a = nullptr;
    ScreenB* b = nullptr;
    ScreenP* p = nullptr;
};

TEST_F(ScreenManagerTest, ScreensAreFoundByTheirExactClass) {
    EXPECT_EQ(gui->FoundScreen<ScreenA>(), a);
    // Neither direction of inheritance matches: asking for the base doesn't return a derived
    // screen, and asking for a derived class doesn't return its registered parent.
    EXPECT_EQ(gui->FoundScreen<GUIScreen>(), nullptr);
    EXPECT_EQ(gui->FoundScreen<ScreenDerivedFromA>(), nullptr);
    gui->ShowScreen<ScreenDerivedFromA>(false);
    EXPECT_EQ(LogContaining("not found!"), 1);
    EXPECT_EQ(LogContaining("Screen " + FullTypeName<ScreenDerivedFromA>() + " not found!"), 1);
}

TEST_F(ScreenManagerTest, ShowCallsOnShowOneFrameLaterAndHideAllEmptiesTheStack) {
    gui->ShowScreen(*a, false);
    EXPECT_TRUE(a->IsShowed());
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    // The screen is marked as shown and active at once, but the callback waits for the next frame.
    EXPECT_EQ(a->shows, 0);
    Frames(1);
    EXPECT_EQ(a->shows, 1);
    gui->PushScreen(*b, true);
    // B was pushed and is hidden again before a frame has passed, so that push is also among the
    // shows that must not reach OnShow.
    gui->ShowScreen(*a, true);  // shown again: others hidden, stack emptied, effect again
    EXPECT_FALSE(b->IsShowed());
    EXPECT_EQ(gui->CountScreenInStack(), 0);
    Frames(1);
    EXPECT_EQ(a->shows, 2);
    gui->ShowScreen(*b, false);
    gui->HideScreen(*b);
    gui->ShowScreen(*b, false);
    gui->HideScreen(*b);
    Frames(2);
    EXPECT_EQ(b->shows, 0);  // every show was hidden within its frame: each OnShow dropped
    gui->ShowScreen(*b, false);
    Frames(1);
    // Exactly one: the earlier dropped shows don't turn up late.
    EXPECT_EQ(b->shows, 1);
}

TEST_F(ScreenManagerTest, PushAndPopWalkBack) {
    gui->PushScreen(*a, false);
    EXPECT_EQ(gui->CountScreenInStack(), 1);
    gui->PushScreen(*b, false);
    EXPECT_EQ(gui->CountScreenInStack(), 2);
    EXPECT_FALSE(a->IsShowed());
    // OffsetZ is the distance from the top of the stack: the newest screen has 0 and the one
    // beneath it 1.
    EXPECT_EQ(b->OffsetZ, 0);
    EXPECT_EQ(a->OffsetZ, 1);
    gui->PopScreen();
    EXPECT_EQ(gui->CountScreenInStack(), 1);
    EXPECT_TRUE(a->IsShowed());
    EXPECT_FALSE(b->IsShowed());

    gui->PushScreen(*p, true);  // a popup leaves A shown
    EXPECT_TRUE(a->IsShowed());
    const int aShowsBefore = a->hides;
    gui->PopScreen();
    EXPECT_TRUE(a->IsShowed());
    // The hide count hasn't moved, so A was left alone while the popup came and went, not hidden
    // and shown again.
    EXPECT_EQ(a->hides, aShowsBefore);
    gui->PopScreen();
    gui->PopScreen();  // empty: nothing
    EXPECT_EQ(gui->CountScreenInStack(), 0);
    EXPECT_EQ(gui->GetTopPopupScreen(), nullptr);
}

TEST_F(ScreenManagerTest, DrawingOrderFollowsLayerThenTheLastShown) {
    ScreenP* p2 = Make<ScreenP>("P2", ScreenLayer::Popup);
    (void)p2;
    // With the list emptied, only screens shown from here on can be in it. The three found below
    // were therefore added by being shown, and P2, which never is, stays out.
    gui->currentScreens.clear();
    // Moves B into the popup layer so that two screens share a layer and the order of showing has
    // to decide between them.
    b->guiLayer = ScreenLayer::Popup;
    gui->PushScreen(*p, true);
    gui->ShowScreen(*a, false);
    gui->PushScreen(*b, true);  // pushed over p in p's layer (b OffsetZ 0, p 1): drawn over it
    EXPECT_EQ(b->OffsetZ, 0);
    EXPECT_EQ(p->OffsetZ, 1);
    auto order = gui->Screens();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a);  // lower layer first, whatever the order of showing
    EXPECT_EQ(order[1], p);
    EXPECT_EQ(order[2], b);
    // The list runs from back to front, and the sibling indices must agree with it, since they
    // decide what is drawn on top.
    EXPECT_LT(p->GetTransform().GetSiblingIndex(), b->GetTransform().GetSiblingIndex());
    // Two pops empty the stack of B and P, so they can be pushed again in the opposite order.
    gui->PopScreen();
    gui->PopScreen();
    gui->PushScreen(*b, true);
    gui->PushScreen(*p, true);  // shown again: now the newest of its layer
    order = gui->Screens();
    EXPECT_EQ(order.back(), p);
}

TEST_F(ScreenManagerTest, EffectsAnimateAndReportTheirEnd) {
    a->appearEffect = GUIScreen::EffectType::Scale;
    a->fadeEffect = GUIScreen::EffectType::Scale;
    gui->ShowScreen(*a, false);
    // The effect starts from nothing within the call itself, so the screen never flashes at full
    // size for a frame.
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(0.0f));
    // After 6 frames (0.1 s) the effect must still be running; after 14 (about 0.23 s) it must be
    // over and have reported its end exactly once.
    Frames(6);
    EXPECT_EQ(a->ends, 0);
    Frames(8);
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(a->ends, 1);
    gui->HideScreen(*a);
    // The object has to stay active until the effect ends, or the shrinking would not be seen.
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());  // still shrinking
    Frames(14);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());

    b->appearEffect = GUIScreen::EffectType::Alpha;
    b->fadeEffect = GUIScreen::EffectType::Alpha;
    gui->ShowScreen(*b, false);  // no canvas group: reported, and shown at once
    EXPECT_EQ(LogCount("Need canvasGroup"), 1);
    // The effect is switched off on the screen itself, so later shows skip it as well.
    EXPECT_EQ(b->appearEffect, GUIScreen::EffectType::None);

    auto* group = p->GetGameObject().AddComponent<ui::CanvasGroup>();
    // Adding the component is not enough for the fade; the screen's own field has to point to it.
    p->canvasGroup = group;
    p->appearEffect = GUIScreen::EffectType::Alpha;
    gui->ShowScreen(*p, false);
    EXPECT_EQ(group->Alpha(), 0.0f);
    Frames(14);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(p->ends, 1);
}

TEST_F(ScreenManagerTest, AnimatorMovesToItsStatesAndHidesInInactiveOnes) {
    GameObject* go = ui::CreateUiObject("Button", &root->GetTransform());
    auto* image = go->AddComponent<ui::Image>();
    image->SetColor({1, 1, 1, 1});
    auto* anim = go->AddComponent<VUIAnimator>();
    // A state animates only the targets it sets: this one has no colour, the next no scale and the
    // last no position. Each move takes 0.2 s, so the 14 frames waited below (about 0.23 s) are
    // enough to finish it.
    VUIAnimator::State shown;
    shown.pos = {0, 0};
    shown.scale = {1, 1, 1};
    shown.time = 0.2f;
    VUIAnimator::State hidden;
    hidden.pos = {0, -300};
    hidden.color = {1, 1, 1, 0.5f};
    hidden.active = false;
    hidden.time = 0.2f;
    VUIAnimator::State scaleOnly;
    scaleOnly.scale = {2, 2, 2};
    scaleOnly.active = false;
    scaleOnly.time = 0.2f;
    anim->stateList = {shown, hidden, scaleOnly};
    auto* rt = go->GetComponent<ui::RectTransform>();

    anim->SetState(1);
    Frames(14);
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, -300));
    EXPECT_EQ(image->GetColor(), glm::vec4(1, 1, 1, 0.5f));
    // The element is switched off only after the move, so the slide out can be seen.
    EXPECT_FALSE(go->ActiveSelf());

    anim->SetState(0);  // active state: shown again at once
    EXPECT_TRUE(go->ActiveSelf());
    Frames(14);
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, 0));

    anim->SetState(2);  // no position target: the element stays active
    Frames(14);
    EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2.0f));
    // The state is marked inactive, yet switching off goes with the position move, and this state
    // has none.
    EXPECT_TRUE(go->ActiveSelf());

    anim->SetState(7);  // beyond the list: nothing moves
    Frames(14);
    EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2.0f));
    // The number asked for is remembered even though no state belongs to it, so CurrentState can
    // lie outside the list.
    EXPECT_EQ(anim->CurrentState(), 7);
}

}  // namespace
