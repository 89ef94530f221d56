// A whole career mission headless with the autopilot, from the menu to the finish: how many
// times faster than real time it runs (counter "x_real_time").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "game/core/GameScenes.h"
#include "game/core/PlatformSystems.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Random.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

// Each iteration sets up a complete game, plays the first mission of the city given by the
// benchmark's argument, and tears everything down again. The objects are locals of the loop body,
// so nothing built here is carried into the next iteration.
void CareerMissionWithAutopilot(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / "zarvic-bench-career";
    for (auto _ : state) {
        // Cleared before the settings store is made, so that no profile or settings from an
        // earlier run can change this one.
        std::filesystem::remove_all(dir);
        engine::Application::SetPersistentDataPath(dir / "data");
        engine::SettingsStore settings(dir / "settings.json");
        engine::SettingsStore::SetCurrent(&settings);
        engine::Engine eng;
        game::PlatformSystems systems(eng, true);
        render::RenderSystem renderSystem(eng, std::make_unique<render::NullRenderer>());
        game::GameSceneOptions options;
        options.playLocation = "Location" + std::to_string(state.range(0));
        options.playMode = game::TypeModeEnum::Career;
        options.playMission = 0;
        options.demo = true;
        engine::Random::InitState(20261223);  // the same run every time
        game::RegisterGameScenes(eng.Scenes(), options);
        eng.Scenes().LoadScene(0);
        eng.Scenes().ProcessLoads();
        const auto start = std::chrono::steady_clock::now();
        auto raceStart = start;
        int frames = 0;
        int raceFrames = 0;
        game::Mission* mission = nullptr;
        // Stops after 36000 frames, ten minutes of game time, so a mission that never finishes
        // can't hang the benchmark.
        for (; frames < 60 * 600; ++frames) {
            eng.Frame();
            // The game root, its controller and the mission may each be missing while the menu and
            // the city load, so they are looked up anew each frame. The frame that first finds the
            // mission counts as loading, not as race.
            if (!mission) {
                auto* root = engine::FindObjectOfType<game::ZarvicGame>();
                if (root && root->GetMissionController()) mission = root->GetMissionController()->CurrentMission();
                if (mission) raceStart = std::chrono::steady_clock::now();
                continue;
            }
            ++raceFrames;
            if (mission->RaceFinished()) break;
        }
        const auto end = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(end - start).count();
        const double raceWall = std::chrono::duration<double>(end - raceStart).count();
        // The whole run (menu, loading, the city's build, the race) and the race alone.
        state.counters["x_real_time"] = (frames / 60.0) / wall;
        // Game time over wall time: 5400 race frames are 90 s of play, and if they took 3 s the
        // counter shows 30.
        state.counters["x_real_time_race"] = (raceFrames / 60.0) / raceWall;
        // The clock started after the first ProcessLoads, so setting up the engine and that load
        // are left out.
        state.counters["load_ms"] = std::chrono::duration<double, std::milli>(raceStart - start).count();
        state.counters["game_seconds"] = frames / 60.0;
        eng.Shutdown();
        // The store is a local of this iteration, so the global pointer is cleared before it goes.
        engine::SettingsStore::SetCurrent(nullptr);
    }
}
// One iteration per city, as each is a whole mission.
BENCHMARK(CareerMissionWithAutopilot)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
