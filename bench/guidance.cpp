// What the route guidance (the beacon, the ribbon on the road, the larger map with its route)
// adds to a headless city frame: the same run alternates blocks of frames with the guidance on
// and off and compares the medians of each. "driving": the autopilot drives on meanwhile;
// "still": the game's clock stands (time scale 0), so both kinds of frame draw the same
// picture and the difference is the guidance's own. Arguments: the city, then 0 for the first
// career mission (a time attack: beacon and ribbon) or 1 for free ride (beacon and map).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "game/core/GameScenes.h"
#include "game/core/PlatformSystems.h"
#include "game/navigation/Guidance.h"
#include "game/navigation/RouteRibbon.h"
#include "game/navigation/TargetBeacon.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

struct CityRun {
    engine::SettingsStore settings;
    engine::Engine eng;
    game::PlatformSystems systems;
    render::RenderSystem renderSystem;

    CityRun(int city, bool freeRide)
        : settings(std::filesystem::temp_directory_path() / "zarvic-bench-guidance" / "settings.json"),
          systems(eng, true),
          renderSystem(eng, std::make_unique<render::NullRenderer>()) {
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "zarvic-bench-guidance");
        engine::SettingsStore::SetCurrent(&settings);
        game::GameSceneOptions options;
        options.playLocation = "Location" + std::to_string(city);
        options.playMode = freeRide ? game::TypeModeEnum::FreeRide : game::TypeModeEnum::Career;
        options.demo = true;
        engine::Random::InitState(20261223);  // the same run every time
        game::RegisterGameScenes(eng.Scenes(), options);
        eng.Scenes().LoadScene(0);
        eng.Scenes().ProcessLoads();
        // Through the countdown and on the road.
        for (int i = 0; i < 60 * 10; ++i) eng.Frame();
    }
    ~CityRun() {
        eng.Shutdown();
        engine::SettingsStore::SetCurrent(nullptr);
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Blocks of `block` frames, on and off in turn; the first frames of a block are not counted.
void Alternate(CityRun& run, game::GuidanceSwitch& toggle, int blocks, int block, std::vector<double>& on,
               std::vector<double>& off, int& guidedShowing) {
    using Clock = std::chrono::steady_clock;
    const auto* ribbon = toggle.ribbon.Get();
    const auto* beacon = toggle.beacon.Get();
    for (int b = 0; b < blocks * 2; ++b) {
        const bool guided = b % 2 == 0;
        toggle.SetOn(guided);
        for (int f = 0; f < block; ++f) {
            const auto start = Clock::now();
            run.eng.Frame();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (f < 3) continue;
            (guided ? on : off).push_back(us);
            if (guided && ((ribbon && ribbon->Showing()) || (beacon && beacon->Showing()))) ++guidedShowing;
        }
    }
    toggle.SetOn(true);
}

void GuidanceCost(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    CityRun run(static_cast<int>(state.range(0)), state.range(1) == 1);
    auto* toggle = engine::FindObjectOfType<game::GuidanceSwitch>();
    if (!toggle) {
        state.SkipWithError("no guidance in the city");
        return;
    }
    std::vector<double> drivingOn, drivingOff, stillOn, stillOff;
    int showing = 0;
    for (auto _ : state) {
        Alternate(run, *toggle, 20, 60, drivingOn, drivingOff, showing);
        engine::Time::SetTimeScale(0.0f);
        Alternate(run, *toggle, 20, 30, stillOn, stillOff, showing);
        engine::Time::SetTimeScale(1.0f);
    }
    const double dOn = Median(drivingOn), dOff = Median(drivingOff), sOn = Median(stillOn), sOff = Median(stillOff);
    state.counters["driving_on_us"] = dOn;
    state.counters["driving_off_us"] = dOff;
    state.counters["driving_added_us"] = dOn - dOff;
    state.counters["still_on_us"] = sOn;
    state.counters["still_off_us"] = sOff;
    state.counters["still_added_us"] = sOn - sOff;
    state.counters["guided_share"] =
        drivingOn.empty() ? 0.0 : static_cast<double>(showing) / static_cast<double>(drivingOn.size() + stillOn.size());
}
BENCHMARK(GuidanceCost)
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"city", "freeride"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
