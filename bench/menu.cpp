// The menu, headless with the null renderer and the interface drawn into its draw list:
//
// - ReturnFromCityToMenu: from `GameManager::RestoreMenu()` in a city (free ride of Location1,
//   a second after its root started) to the end of the frame in which the new menu's root ran
//   `StartGame`: the city's teardown, the "Loading" scene, the build of the menu and its first
//   frame. Wall clock per return. The fake-loading cover that follows is game time (a fixed
//   1/60 s step here), so it is not in the figure; the counters say how many frames, how much
//   game time and how much wall time (from `RestoreMenu`) it took until the bottom bar was
//   shown.
//   Target: at most 150 ms.
// - MenuFrameCareerLobby: one `Engine::Frame()` of the menu with the bottom bar up and the
//   career lobby pushed, after a second of frames for the lobby's cards to come in.
//   Target: at most 0.3 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/PlatformSystems.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Template.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The game as the executable starts it headless, with a fresh profile and settings in a
// temporary folder, booted up to the menu with its bottom bar shown.
class HeadlessGame {
public:
    explicit HeadlessGame(const char* name)
        : _dir(std::filesystem::temp_directory_path() / (name + std::string("-") + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(_dir);
        engine::Application::SetHeadless(true);
        engine::Application::SetOpenURLEnabled(false);
        engine::Application::SetPersistentDataPath(_dir / "data");
        engine::Application::SetConfigPath(_dir / "config");
        engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
        _settings = std::make_unique<engine::SettingsStore>(_dir / "config" / "settings.json");
        engine::SettingsStore::SetCurrent(_settings.get());
        game::MainMenuGame::ResetRunState();
        game::GameManager::IsFirstStart = false;
        _engine = std::make_unique<engine::Engine>();
        _systems = std::make_unique<game::PlatformSystems>(*_engine, true);
        _render = std::make_unique<render::RenderSystem>(*_engine, std::make_unique<render::NullRenderer>());
        _systems->AttachInterface(*_render);
        engine::Random::InitState(20261223);
        game::RegisterGameScenes(_engine->Scenes(), {});
        _engine->Scenes().LoadScene(0);
        _engine->Scenes().ProcessLoads();
        _ok = RunUntil([] { return BottomShown(); }, 900);
    }
    ~HeadlessGame() {
        _engine->Shutdown();
        _systems->DetachInterface();
        _render.reset();
        _systems.reset();
        _engine.reset();
        engine::SettingsStore::SetCurrent(nullptr);
        _settings.reset();
        engine::TemplateRegistry::Clear();
        engine::Application::ClearSystemLanguageOverride();
        std::filesystem::remove_all(_dir);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Ok() const { return _ok; }
    engine::Engine& Eng() { return *_engine; }

    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            _engine->Frame();
        }
        return done();
    }

    static game::ScreenBottom* Bottom() {
        return game::GUIController::IsAwake() ? game::GUIController::Instance()->FoundScreen<game::ScreenBottom>()
                                               : nullptr;
    }
    // Through the singleton's own reference, not a search of the scenes: a search walks every
    // component of the city and would cost more than the frames measured.
    static bool MenuStarted() {
        return game::MainMenuGame::IsAwake() && game::MainMenuGame::Instance()->StartCount() == 1;
    }
    static bool BottomShown() {
        if (!MenuStarted()) return false;
        game::ScreenBottom* bottom = Bottom();
        return bottom && bottom->IsShowed();
    }

private:
    std::filesystem::path _dir;
    std::unique_ptr<engine::SettingsStore> _settings;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<game::PlatformSystems> _systems;
    std::unique_ptr<render::RenderSystem> _render;
    bool _ok = false;
};

void ReturnFromCityToMenu(benchmark::State& state) {
    HeadlessGame g("zarvic-bench-menu-return");
    if (!g.Ok()) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    double bottomFrames = 0.0;
    double bottomMs = 0.0;
    double startFrames = 0.0;
    for (auto _ : state) {
        // Into the city (not timed): the lobby's choice, loaded through "Loading".
        game::GameManager* gm = game::GameManager::Instance();
        gm->SetLocation(game::TypeLocationEnum::Location1);
        gm->SetGameMode(game::TypeModeEnum::FreeRide);
        gm->SetIndexMission(0);
        gm->LoadLevel();
        const bool inCity = g.RunUntil([] {
            return game::ZarvicGame::IsAwake() && game::ZarvicGame::Instance()->StartCount() > 0 &&
                   !game::MainMenuGame::IsAwake();
        }, 900);
        if (!inCity) {
            state.SkipWithError("the city's root did not start");
            break;
        }
        g.Eng().RunFrames(60);  // a second of the city running

        const auto start = Clock::now();
        game::GameManager::Instance()->RestoreMenu();
        int frames = 0;
        while (!HeadlessGame::MenuStarted() && frames < 600) {
            g.Eng().Frame();
            ++frames;
        }
        const auto menuUp = Clock::now();
        if (!HeadlessGame::MenuStarted()) {
            state.SkipWithError("the menu's root did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(menuUp - start).count());
        startFrames += frames;

        // Not in the timed figure: the fake-loading cover until the bottom bar is shown.
        int coverFrames = 0;
        while (!HeadlessGame::BottomShown() && coverFrames < 600) {
            g.Eng().Frame();
            ++coverFrames;
        }
        bottomFrames += frames + coverFrames;
        bottomMs += Ms(Clock::now() - start);
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frames_to_menu"] = startFrames / n;
    state.counters["frames_to_bottom_bar"] = bottomFrames / n;
    state.counters["game_ms_to_bottom_bar"] = 1000.0 * g.Eng().FakeStep() * bottomFrames / n;
    state.counters["wall_ms_to_bottom_bar"] = bottomMs / n;
    state.SetLabel("target <= 150 ms; fake loading not included");
}
BENCHMARK(ReturnFromCityToMenu)
    ->Name("ReturnFromCityToMenu/target_150ms")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void MenuFrameCareerLobby(benchmark::State& state) {
    HeadlessGame g("zarvic-bench-menu-frame");
    game::ScreenBottom* bottom = HeadlessGame::Bottom();
    if (!g.Ok() || !bottom) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    g.Eng().RunFrames(30);
    bottom->OnCareerButton();
    g.Eng().RunFrames(60);  // the lobby's cards come in one after another
    auto* lobby = game::GUIController::Instance()->FoundScreen<game::ScreenLobbyCareer>();
    if (!lobby || !lobby->IsShowed()) {
        state.SkipWithError("the career lobby is not shown");
        return;
    }
    for (auto _ : state) g.Eng().Frame();
    state.SetLabel("target <= 0.3 ms");
}
BENCHMARK(MenuFrameCareerLobby)->Name("MenuFrameCareerLobby/target_0.3ms")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
