// Building a city scene: the location file read and turned into its objects, meshes (null
// renderer) and colliders, per city; the memory the built city holds; and one physics step of
// the built city with nothing moving in it, which is what its static colliders cost every step.
//
//   bench_city_build --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Counters: objects, colliders, rss_MiB (resident while the city is built), peak_MiB (the
// process's peak so far; run one city per process for a per-city peak:
// --benchmark_filter='/4$'), chunk_MiB (vertex data the GL renderer would upload for the
// ground chunks, which the null renderer does not keep).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/city/LocationSceneBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

std::string CityPath(int n) {
    return (engine::Resources::DataRoot() / "locations" / ("Location" + std::to_string(n) + ".json")).string();
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// An engine with physics and the null renderer, and an empty scene to build into.
struct World {
    World() {
        engine::Log::SetConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>();
        physics = std::make_unique<physics::PhysicsSystem>(*engine);
        render = std::make_unique<render::RenderSystem>(*engine, std::make_unique<render::NullRenderer>());
        engine->Scenes().RegisterScene("City", nullptr);
        engine->Scenes().LoadScene("City");
        engine->Scenes().ProcessLoads();
    }
    ~World() {
        engine->Scenes().UnloadAll();
        render.reset();
        physics.reset();
        engine.reset();
    }
    engine::Scene& Scene() { return *engine->Scenes().ActiveScene(); }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<physics::PhysicsSystem> physics;
    std::unique_ptr<render::RenderSystem> render;
};

void Report(benchmark::State& state, const game::LocationSceneObjects& city, double rss) {
    state.counters["objects"] = city.report.objects;
    state.counters["colliders"] = city.report.colliders;
    state.counters["collider_triangles"] = static_cast<double>(city.report.colliderTriangles);
    state.counters["chunk_meshes"] = city.report.chunkMeshes;
    state.counters["rss_MiB"] = rss;
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["chunk_MiB"] = static_cast<double>(city.report.chunkVertices) * 28.0 / (1024.0 * 1024.0);
}

// The whole cost of entering a city: read the file, build the scene.
void BM_LoadAndBuildCity(benchmark::State& state) {
    const std::string path = CityPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        const std::optional<game::LocationSceneObjects> city = game::BuildLocationSceneFromFile(path, world->Scene());
        state.PauseTiming();
        if (!city) {
            state.SkipWithError("cannot read the city");
            break;
        }
        Report(state, *city, ResidentMiB());
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndBuildCity)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The build alone, from a city already in memory.
void BM_BuildCity(benchmark::State& state) {
    const std::optional<game::LocationData> data = game::LoadLocationFile(CityPath(static_cast<int>(state.range(0))));
    if (!data) {
        state.SkipWithError("cannot read the city");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        const game::LocationSceneObjects city = game::BuildLocationScene(*data, world->Scene());
        state.PauseTiming();
        Report(state, city, ResidentMiB());
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildCity)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One fixed step of the built city with nothing moving: the price of its static colliders.
void BM_StepBuiltCity(benchmark::State& state) {
    World world;
    const auto city = game::BuildLocationSceneFromFile(CityPath(static_cast<int>(state.range(0))), world.Scene());
    if (!city) {
        state.SkipWithError("cannot read the city");
        return;
    }
    for (auto _ : state) world.physics->FixedStep(1.0f / 60.0f);
    state.counters["colliders"] = city->report.colliders;
}
BENCHMARK(BM_StepBuiltCity)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
