/*
 * Drives a toast on a canvas with a fixed step of 0.05 s per frame, so elapsed time follows from
 * the number of frames run. The test class sets a 0.2 s fade and a 1.0 s stay, which makes one
 * message last 1.4 s, or 28 frames. The tests follow two messages through that cycle, repeat it
 * with game time stopped, and draw through a null renderer.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toast.h"
#include "tests/ui/UiFixture.h"

namespace {

class ToastTest : public ui_test::UiFixture {
protected:
    ToastTest() {
        Eng().SetFakeStep(0.05);
        Frames();  // the first frame has no time step
        ui::Canvas& canvas = MakeCanvas();
        engine::GameObject* go = engine::GameObject::Create("Toast", &canvas.GetTransform());
        toast = go->AddComponent<ui::Toast>();
        toast->SetFadeTime(0.2f);
        toast->SetShowTime(1.0f);
    }
    ui::Toast* toast = nullptr;
};

TEST_F(ToastTest, FadesInStaysFadesOutAndThenShowsTheNextMessage) {
    toast->Show("First");
    toast->Show("Second");
    EXPECT_EQ(toast->CurrentMessage(), "First");
    EXPECT_EQ(toast->QueuedCount(), 1u);
    EXPECT_EQ(toast->GetLabel()->Text(), "First");
    Frames(2);
    EXPECT_NEAR(toast->Alpha(), 0.5f, 1e-3f) << "half way through the fade in";
    Frames(10);
    EXPECT_NEAR(toast->Alpha(), 1.0f, 1e-3f);
    Frames(14);  // 1.3 s: 0.1 s into the fade out
    EXPECT_NEAR(toast->Alpha(), 0.5f, 1e-3f);
    // The fade out ends at 1.4 s, and the waiting message must have taken over by then.
    Frames(2);
    EXPECT_EQ(toast->CurrentMessage(), "Second");
    EXPECT_EQ(toast->QueuedCount(), 0u);
    Frames(28);
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_EQ(toast->Alpha(), 0.0f);
}

TEST_F(ToastTest, KeepsRunningWhileGameTimeIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    toast->Show("Paused");
    // 30 frames make 1.5 s, longer than the 1.4 s cycle, so a toast driven by scaled time would
    // still be showing.
    Frames(30);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(toast->IsShowing());
}

TEST_F(ToastTest, BridgeDoesNothingWithTheNullRenderer) {
    toast->Show("Headless");
    render::NullRenderer renderer;
    ui::CanvasRenderer bridge(renderer);
    renderer.BeginFrame(1280, 720);
    bridge.Draw({1280, 720});
    renderer.EndFrame();
    EXPECT_TRUE(bridge.LastDrawList().quads.empty());
    EXPECT_EQ(bridge.TextureCount(), 0);
    EXPECT_EQ(renderer.GetFrameStats().overlayQuads, 0);
}

}  // namespace
