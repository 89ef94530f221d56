// The garage of the menu:
//
// - GarageShowModels/cold: the nine show models of the row as the menu's start builds them
//   (`MenuBackdrop::BuildRow`: each car's body, trim and wheels made and uploaded, its hidden
//   source and copy template), into a null renderer that has none of them yet. Target: at most
//   20 ms. /cold_gl: the same into GL in a window (needs a display). /warm: the same on a
//   later menu entry, with the meshes already uploaded.
//   /hall_and_row: the whole showroom (hall, lights, camera and the row).
// - GarageFrame/headless: one `Engine::Frame()` of the menu with the car screen up and the
//   camera orbiting, null renderer. Target: at most 0.3 ms. /headless_menu: the menu's main
//   view (bottom bar only) in the same run, for comparison.
// - GarageFrame/windowed: the same frames in a 1280 x 720 window on this machine's GL (a
//   software renderer here), median wall time of a frame with the car screen up and with the
//   main view, in the same run; the counter `garage_over_menu` is the ratio (target at most
//   1.3); `bare_ms` is a frame with the showroom switched off (the interface alone). Needs a
//   display (run under xvfb-run); skipped without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/car/CarCatalogue.h"
#include "game/car/GarageController.h"
#include "game/car/screens/ScreenCars.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/PlatformSystems.h"
#include "game/gui/GUIController.h"
#include "game/gui/MenuBackdrop.h"
#include "game/gui/ScreenBottom.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Template.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game as the executable starts it, with a fresh profile and settings in a temporary
// folder: headless on the null renderer, or in a window on GL.
class Game {
public:
    Game(const char* name, bool windowed) : _dir(std::filesystem::temp_directory_path() / name) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(_dir);
        engine::Application::SetHeadless(!windowed);
        engine::Application::SetOpenURLEnabled(false);
        engine::Application::SetPersistentDataPath(_dir / "data");
        engine::Application::SetConfigPath(_dir / "config");
        engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
        _settings = std::make_unique<engine::SettingsStore>(_dir / "config" / "settings.json");
        engine::SettingsStore::SetCurrent(_settings.get());
        _settings->SetInt("singIn", 1);
        game::MainMenuGame::ResetRunState();
        game::GameManager::IsFirstStart = false;
        std::unique_ptr<render::IRenderer> renderer;
        if (windowed) {
            engine::LoopOptions loop;
            std::string error;
            _window = engine::Window::Create(loop, &error);
            if (!_window) return;
            renderer = render::CreateGLRenderer();
            if (!renderer) return;
        } else {
            renderer = std::make_unique<render::NullRenderer>();
        }
        _engine = std::make_unique<engine::Engine>(windowed ? &_clock : nullptr);
        _systems = std::make_unique<game::PlatformSystems>(*_engine, !windowed);
        _render = std::make_unique<render::RenderSystem>(*_engine, std::move(renderer));
        _systems->AttachInterface(*_render);
        if (_window) {
            engine::Window* w = _window.get();
            _render->SetDrawableSizeSource([w] { return w->DrawableSize(); });
        }
        engine::Random::InitState(20261223);
        game::RegisterGameScenes(_engine->Scenes(), {});
        _engine->Scenes().LoadScene(0);
        _engine->Scenes().ProcessLoads();
        _ok = RunUntil([] { return BottomShown(); }, 900);
    }
    ~Game() {
        if (_engine) _engine->Shutdown();
        if (_systems) _systems->DetachInterface();
        _render.reset();
        _systems.reset();
        _engine.reset();
        _window.reset();
        engine::SettingsStore::SetCurrent(nullptr);
        _settings.reset();
        engine::TemplateRegistry::Clear();
        engine::Application::ClearSystemLanguageOverride();
        std::filesystem::remove_all(_dir);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Ok() const { return _ok; }
    engine::Engine& Eng() { return *_engine; }

    // One frame as the windowed loop runs it (events, clear, frame, swap), or a headless one.
    void Frame() {
        if (_window) {
            _window->PollEvents(*_engine);
            _window->Clear();
            _engine->Frame();
            _window->SwapBuffers();
        } else {
            _engine->Frame();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Wall time of each of `n` frames.
    std::vector<double> Time(int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) {
            const auto start = Clock::now();
            Frame();
            out.push_back(Ms(Clock::now() - start));
        }
        return out;
    }
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    static game::GUIController* Gui() { return game::GUIController::IsAwake() ? game::GUIController::Instance() : nullptr; }
    static bool BottomShown() {
        if (!game::MainMenuGame::IsAwake() || game::MainMenuGame::Instance()->StartCount() != 1 || !Gui()) return false;
        game::ScreenBottom* bottom = Gui()->FoundScreen<game::ScreenBottom>();
        return bottom && bottom->IsShowed();
    }
    static bool OpenCars() {
        Gui()->FoundScreen<game::ScreenBottom>()->OnCarsButton();
        const game::ScreenCars* cars = Gui()->FoundScreen<game::ScreenCars>();
        return cars && cars->IsShowed();
    }

private:
    std::filesystem::path _dir;
    engine::SystemClock _clock;
    std::unique_ptr<engine::SettingsStore> _settings;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<game::PlatformSystems> _systems;
    std::unique_ptr<render::RenderSystem> _render;
    bool _ok = false;
};

// A bare engine with one empty scene, for building the showroom alone: the null renderer, or GL
// in a window.
struct BareScene {
    explicit BareScene(bool gl = false) {
        engine::Log::SetConsoleEnabled(false);
        std::unique_ptr<render::IRenderer> renderer;
        if (gl) {
            engine::LoopOptions loop;
            std::string error;
            window = engine::Window::Create(loop, &error);
            if (window) renderer = render::CreateGLRenderer();
            if (!renderer) return;
        } else {
            renderer = std::make_unique<render::NullRenderer>();
        }
        engine = std::make_unique<engine::Engine>(nullptr);
        systems = std::make_unique<game::PlatformSystems>(*engine, true);
        render = std::make_unique<render::RenderSystem>(*engine, std::move(renderer));
        systems->AttachInterface(*render);
        engine->Scenes().RegisterScene("Bench", [](engine::Scene&) {});
        engine->Scenes().LoadScene(0);
        engine->Scenes().ProcessLoads();
    }
    ~BareScene() {
        if (!engine) return;
        engine->Shutdown();
        systems->DetachInterface();
        render.reset();
        systems.reset();
        engine.reset();
        window.reset();
    }
    bool Ok() const { return engine != nullptr; }
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<game::PlatformSystems> systems;
    std::unique_ptr<render::RenderSystem> render;
};

// mode 0: cold, 1: warm, 2: hall and row, 3: cold into GL.
void GarageShowModels(benchmark::State& state, int mode) {
    if (mode == 3 && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const auto cars = game::CarsConfig::Load();
    if (cars->InformationCars().size() != 9) {
        state.SkipWithError("the catalogue does not have nine cars");
        return;
    }
    std::unique_ptr<BareScene> warm;
    if (mode == 1) {
        // A first menu entry has made the meshes already.
        warm = std::make_unique<BareScene>();
        auto* garage = engine::GameObject::Create("Garage")->AddComponent<game::GarageController>();
        engine::GameObject::Create("MenuBackdrop")->AddComponent<game::MenuBackdrop>()->BuildRow(*garage, *cars);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BareScene> fresh;
        if (mode != 1) fresh = std::make_unique<BareScene>(mode == 3);
        BareScene& scene = warm ? *warm : *fresh;
        if (!scene.Ok()) {
            state.SkipWithError("no window or no GL");
            break;
        }
        auto* garage = engine::GameObject::Create("Garage")->AddComponent<game::GarageController>();
        game::MenuBackdrop* backdrop = nullptr;
        if (mode != 2) backdrop = engine::GameObject::Create("MenuBackdrop")->AddComponent<game::MenuBackdrop>();
        state.ResumeTiming();
        if (mode == 2) backdrop = engine::GameObject::Create("MenuBackdrop")->AddComponent<game::MenuBackdrop>();
        backdrop->BuildRow(*garage, *cars);
        state.PauseTiming();
        benchmark::DoNotOptimize(garage->_modelCarInfos.data());
        engine::Destroy(&backdrop->GetGameObject());
        engine::Destroy(&garage->GetGameObject());
        scene.engine->Frame();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetLabel(mode == 0 || mode == 3 ? "target <= 20 ms" : "");
}
BENCHMARK_CAPTURE(GarageShowModels, cold, 0)->Name("GarageShowModels/cold")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(GarageShowModels, cold_gl, 3)->Name("GarageShowModels/cold_gl")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(GarageShowModels, warm, 1)->Name("GarageShowModels/warm")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(GarageShowModels, hall_and_row, 2)
    ->Name("GarageShowModels/hall_and_row")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void GarageFrameHeadless(benchmark::State& state, bool carScreen) {
    Game g(carScreen ? "zarvic-bench-garage-frame" : "zarvic-bench-garage-menu", false);
    if (!g.Ok()) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    g.Frames(30);
    if (carScreen && !Game::OpenCars()) {
        state.SkipWithError("the car screen is not shown");
        return;
    }
    g.Frames(120);  // the panels are in and the camera orbits
    for (auto _ : state) g.Eng().Frame();
    state.SetLabel(carScreen ? "target <= 0.3 ms" : "main view");
}
BENCHMARK_CAPTURE(GarageFrameHeadless, garage, true)->Name("GarageFrame/headless")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GarageFrameHeadless, menu, false)->Name("GarageFrame/headless_menu")->Unit(benchmark::kMicrosecond);

void GarageFrameWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Game g("zarvic-bench-garage-window", true);
    if (!g.Ok()) {
        state.SkipWithError("no window or the menu did not come up");
        return;
    }
    // Rounds of each kind of frame in turn, so that the load of a busy machine falls on all of
    // them alike.
    constexpr int kRounds = 6;
    constexpr int kFrames = 50;
    std::vector<double> menuFrames;
    std::vector<double> garageFrames;
    std::vector<double> bareFrames;
    const auto append = [](std::vector<double>& to, const std::vector<double>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    auto* backdrop = engine::FindObjectOfType<game::MenuBackdrop>();
    for (auto _ : state) {
        g.Frames(60);
        for (int round = 0; round < kRounds; ++round) {
            g.Frames(30);
            append(menuFrames, g.Time(kFrames));
            if (!Game::OpenCars()) {
                state.SkipWithError("the car screen is not shown");
                return;
            }
            g.Frames(45);
            append(garageFrames, g.Time(kFrames));
            Game::Gui()->FoundScreen<game::ScreenCars>()->BackButton();
            // The interface alone: the showroom and its camera switched off.
            if (backdrop) {
                backdrop->GetGameObject().SetActive(false);
                g.Frames(20);
                append(bareFrames, g.Time(kFrames / 2));
                backdrop->GetGameObject().SetActive(true);
            }
        }
        state.SetIterationTime(Median(garageFrames) / 1000.0);
    }
    const double menu = Median(menuFrames);
    const double garage = Median(garageFrames);
    const double bare = Median(bareFrames);
    state.counters["menu_ms"] = menu;
    state.counters["garage_ms"] = garage;
    state.counters["garage_over_menu"] = menu > 0.0 ? garage / menu : 0.0;
    state.counters["bare_ms"] = bare;
    state.SetLabel("target garage_over_menu <= 1.3");
}
BENCHMARK(GarageFrameWindowed)->Name("GarageFrame/windowed")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
