// One headless frame of a whole city (the player's car driving, three traffic cars, every
// pickup, the mission, the interface with the null renderer), with the time its physics world
// took inside those frames (counter physics_us), and the same world stepped alone afterwards
// (where the cars, no longer driven, come to rest).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/car/CarController.h"
#include "game/city/TrafficController.h"
#include "game/core/GameScenes.h"
#include "game/core/PlatformSystems.h"
#include "game/core/ZarvicGame.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

struct CityRun {
    engine::SettingsStore settings;
    engine::Engine eng;
    game::PlatformSystems systems;
    render::RenderSystem renderSystem;

    explicit CityRun(int city)
        : settings(std::filesystem::temp_directory_path() / "zarvic-bench-city" / "settings.json"),
          systems(eng, true),
          renderSystem(eng, std::make_unique<render::NullRenderer>()) {
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "zarvic-bench-city");
        engine::SettingsStore::SetCurrent(&settings);
        game::GameSceneOptions options;
        options.playLocation = "Location" + std::to_string(city);
        options.demo = true;
        engine::Random::InitState(20261223);  // the same run every time
        game::RegisterGameScenes(eng.Scenes(), options);
        eng.Scenes().LoadScene(0);
        eng.Scenes().ProcessLoads();
        // Until the car drives and the traffic has had time to appear.
        for (int i = 0; i < 60 * 25; ++i) eng.Frame();
    }
    ~CityRun() {
        eng.Shutdown();
        engine::SettingsStore::SetCurrent(nullptr);
    }
};

void CityFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    CityRun run(static_cast<int>(state.range(0)));
    auto* traffic = engine::FindObjectOfType<game::TrafficController>();
    const physics::PhysicsWorld& world = physics::PhysicsSystem::Current()->World();
    const double stepsBefore = world.StepSeconds();
    for (auto _ : state) run.eng.Frame();
    // The simulation's own share of those frames: the same world, cars and wheel rays, timed
    // inside the frames themselves.
    const double physicsPerFrame = (world.StepSeconds() - stepsBefore) / static_cast<double>(state.iterations());
    state.counters["physics_us"] = physicsPerFrame * 1e6;
    state.counters["traffic_cars"] = traffic ? traffic->ActiveCount() : 0;
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CityFrame)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void CityPhysicsAlone(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    CityRun run(static_cast<int>(state.range(0)));
    physics::PhysicsWorld& world = physics::PhysicsSystem::Current()->World();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["objects"] = world.SimulationObjectCount();
    state.counters["pairs"] = world.OverlappingPairCount();
}
BENCHMARK(CityPhysicsAlone)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
