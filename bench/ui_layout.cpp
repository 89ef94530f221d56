// The interface's per-frame CPU work on a busy screen: 24 cards, each a panel with a shadow,
// a title, a rich line, an icon button and a slider (about 350 elements and 1 300 quads).
// Measured: the layout pass the event system runs every frame (nothing moved, as on most
// frames of a HUD), the same pass with one card sliding (its elements placed again), a pass
// after the screen changed size (every element placed again), the full draw list build the
// renderer bridge runs every frame (glyphs and sprites already in the atlas), one event
// system round, and laying out a changing label (a race timer). Target: layout plus draw list
// under 0.5 ms a frame, so the interface costs little of a 60 Hz frame on this machine.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/Widgets.h"

namespace {

struct Screen {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<ui::EventSystem> events;
    ui::Canvas* canvas = nullptr;
    ui::Label* timer = nullptr;
    ui::RectTransform* firstCard = nullptr;

    Screen() {
        engine::Log::SetConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>();
        engine->Scenes().RegisterScene("Bench", nullptr);
        engine->Scenes().LoadScene("Bench");
        engine->Scenes().ProcessLoads();
        events = std::make_unique<ui::EventSystem>(&engine->GetInput());
        engine->GetInput().SetScreenSize({1280, 720});
        canvas = ui::CreateCanvas("Canvas");
        for (int i = 0; i < 24; ++i) {
            const float x = -760.0f + static_cast<float>(i % 6) * 304.0f;
            const float y = -330.0f + static_cast<float>(i / 6) * 220.0f;
            ui::Image* body = ui::CreatePanel(canvas->GetTransform(), "Card", {280.0f, 200.0f});
            engine::Transform& card = *body->GetTransform().Parent();
            card.GetGameObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({x, y});
            if (i == 0) firstCard = card.GetGameObject().GetComponent<ui::RectTransform>();
            ui::Label* title = ui::CreateLabel(card, "Title", "Mission " + std::to_string(i + 1), 30.0f);
            title->SetBold(true);
            title->GetRectTransform().SetAnchors({0, 0}, {1, 0});
            title->GetRectTransform().SetOffsets({16, 10}, {-16, 50});
            ui::RichLabel* line = ui::CreateRichLabel(card, "Reward", "Reward <color=#FFC83D>+500</color> <b>coins</b>", 24.0f);
            line->GetRectTransform().SetAnchors({0, 0}, {1, 0});
            line->GetRectTransform().SetOffsets({16, 54}, {-16, 90});
            ui::Button* play = ui::CreateButton(card, "Play", "Play", "play");
            play->GetComponent<ui::RectTransform>()->PlaceAt(ui::Anchor::BottomRight, {-12, -12}, {150, 56});
            ui::Slider* slider = ui::CreateSlider(card, "Progress");
            slider->GetComponent<ui::RectTransform>()->PlaceAt(ui::Anchor::BottomLeft, {12, -20}, {100, 40});
            slider->SetValue(static_cast<float>(i) / 24.0f);
        }
        timer = ui::CreateLabel(canvas->GetTransform(), "Timer", "01m 15s 50ms", 48.0f);
        timer->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 20}, {400, 70});
        engine->RunFrames(2);  // Awake, Start and the first tints
    }
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_LayoutPass(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) {
        ui::Canvas::LayoutAll({1280, 720});
        benchmark::DoNotOptimize(s.canvas->RaycastTargets().data());
    }
    state.counters["targets"] = static_cast<double>(s.canvas->RaycastTargets().size());
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_LayoutPassOneCardMoving(benchmark::State& state) {
    Screen& s = TheScreen();
    const glm::vec2 home = s.firstCard->AnchoredPosition();
    int tick = 0;
    for (auto _ : state) {
        s.firstCard->SetAnchoredPosition(home + glm::vec2(static_cast<float>(++tick % 64), 0.0f));
        ui::Canvas::LayoutAll({1280, 720});
        benchmark::DoNotOptimize(s.canvas->RaycastTargets().data());
    }
    s.firstCard->SetAnchoredPosition(home);
}
BENCHMARK(BM_LayoutPassOneCardMoving)->Unit(benchmark::kMicrosecond);

void BM_LayoutPassScreenResized(benchmark::State& state) {
    Screen& s = TheScreen();
    bool large = false;
    for (auto _ : state) {
        large = !large;
        ui::Canvas::LayoutAll(large ? glm::vec2(1920, 1080) : glm::vec2(1280, 720));
        benchmark::DoNotOptimize(s.canvas->RaycastTargets().data());
    }
    ui::Canvas::LayoutAll({1280, 720});
}
BENCHMARK(BM_LayoutPassScreenResized)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    Screen& s = TheScreen();
    ui::DrawList list;
    ui::Canvas::DrawAll({1280, 720}, list, ui::UiAssets::Shared());  // warms the atlas
    for (auto _ : state) {
        list.Clear();
        ui::Canvas::DrawAll({1280, 720}, list, ui::UiAssets::Shared());
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    (void)s;
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

void BM_EventSystemRound(benchmark::State& state) {
    Screen& s = TheScreen();
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1270.0f ? 0.0f : x + 7.0f;
        s.engine->GetInput().SetPointerPosition({x, 400.0f});
        s.events->Process();
        benchmark::DoNotOptimize(s.events->IsPointerOverUI());
    }
}
BENCHMARK(BM_EventSystemRound)->Unit(benchmark::kMicrosecond);

void BM_TimerLabelRelayout(benchmark::State& state) {
    Screen& s = TheScreen();
    int tick = 0;
    ui::DrawList list;
    for (auto _ : state) {
        ++tick;
        s.timer->SetText("01m " + std::to_string(10 + tick % 50) + "s " + std::to_string(tick % 100) + "ms");
        benchmark::DoNotOptimize(s.timer->CurrentLayout().glyphs.data());
    }
}
BENCHMARK(BM_TimerLabelRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
