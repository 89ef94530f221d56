// Navigation costs on a city-sized road graph: one shortest-path search, building a task route
// of eight legs (the graph refresh included, as every task start does it), and tracking one
// car's progress along its route for one frame.
#include <benchmark/benchmark.h>

#include "game/missions/ProgressTracker.h"
#include "game/missions/WaypointCircuit.h"
#include "game/navigation/NavigationController.h"
#include "game/navigation/NavPointsBuilder.h"
#include "game/navigation/PathFounder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 points
// The crossings span (20 - 1) * 40 = 760 m along x and (15 - 1) * 40 = 560 m along z, the same
// extents TaskStops derives for its stops.
constexpr float kBlock = 40.0f;

// A street grid with two-way streets between neighbouring crossings.
struct City {
    City() {
        engine::Log::SetConsoleEnabled(false);
        eng.Scenes().RegisterScene("Bench", nullptr);
        eng.Scenes().LoadScene("Bench");
        eng.Scenes().ProcessLoads();
        std::vector<glm::vec3> positions;
        std::vector<std::vector<int>> links;
        // Crossing (r, c) gets index r * kColumns + c. Positions and links are filled in that same
        // order, so an index stored in links refers to the matching position. Row 2, column 3 is
        // 43 and links to 42, 44, 23 and 63.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                positions.push_back({c * kBlock, 0.0f, r * kBlock});
                std::vector<int> l;
                // The edge tests keep streets from wrapping round the grid: without c > 0,
                // crossing 20 at the start of row 1 would link to 19, the far end of row 0.
                if (c > 0) l.push_back(r * kColumns + c - 1);
                if (c + 1 < kColumns) l.push_back(r * kColumns + c + 1);
                if (r > 0) l.push_back((r - 1) * kColumns + c);
                if (r + 1 < kRows) l.push_back((r + 1) * kColumns + c);
                links.push_back(l);
            }
        }
        root = engine::GameObject::Create("Navigation");
        nav = root->AddComponent<game::NavigationController>();
        points = game::NavPointsBuilder::Build(root->GetTransform(), positions, links);
    }
    engine::GameObject* Marker(const glm::vec3& p) {
        engine::GameObject* go = engine::GameObject::Create("stop");
        // The offset of 1.5 and 2.0 puts the stop 2.5 m from the given place, so a stop asked for
        // at a crossing does not coincide with the graph point there.
        go->GetTransform().SetPosition(p + glm::vec3(1.5f, 0.0f, 2.0f));
        return go;
    }
    // Start, seven helpers and the goal spread over the city: eight legs.
    std::vector<engine::GameObject*> TaskStops() {
        const float w = (kColumns - 1) * kBlock, h = (kRows - 1) * kBlock;
        // Nine stops make the eight legs. With w = 760 and h = 560 the centre stop is at x = 380,
        // halfway between columns 9 and 10, before Marker adds its offset.
        return {Marker({0, 0, 0}),         Marker({w, 0, h}),       Marker({0, 0, h}),
                Marker({w, 0, 0}),         Marker({w / 2, 0, h / 2}), Marker({w / 4, 0, h}),
                Marker({3 * w / 4, 0, 0}), Marker({0, 0, h / 2}),   Marker({w, 0, h / 2})};
    }

    engine::Engine eng;
    engine::GameObject* root = nullptr;
    game::NavigationController* nav = nullptr;
    std::vector<game::NavPoint*> points;
};

void ShortestPathSearch(benchmark::State& state) {
    City city;
    game::PathFounder pf;
    // Refreshed once before the loop, so that only the search is timed. The two ends are opposite
    // corners of the grid, at least 19 + 14 = 33 links apart.
    pf.RefreshGraph(city.points);
    std::vector<game::NavPoint*> path;
    for (auto _ : state) {
        pf.FoundPath(city.points.front(), city.points.back(), path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = static_cast<double>(city.points.size());
    state.counters["route points"] = static_cast<double>(path.size());
}
BENCHMARK(ShortestPathSearch)->Unit(benchmark::kMicrosecond);

void TaskRouteOfEightLegs(benchmark::State& state) {
    City city;
    const auto stops = city.TaskStops();
    std::size_t length = 0;
    for (auto _ : state) {
        const auto route = city.nav->GetPath(stops, true);
        // A missing route counts as length 0, so it shows up in the counter below.
        length = route ? route->size() : 0;
        benchmark::DoNotOptimize(length);
    }
    state.counters["route points"] = static_cast<double>(length);
}
BENCHMARK(TaskRouteOfEightLegs)->Unit(benchmark::kMicrosecond);

void ProgressTrackingOneFrame(benchmark::State& state) {
    City city;
    const auto route = city.nav->GetPath(city.TaskStops(), true);
    auto* circuit = engine::GameObject::Create("Mission")->AddComponent<game::WaypointCircuit>();
    circuit->Init(*route, true);
    engine::GameObject* car = engine::GameObject::Create("Car");
    auto* tracker = car->AddComponent<game::ProgressTracker>();
    tracker->Init(circuit);
    // The car drives along its route at 15 m/s, 60 frames a second.
    const float step = 15.0f / 60.0f;
    float along = 0.0f;
    for (auto _ : state) {
        along += step;
        // Each iteration moves 15 / 60 = 0.25 m. Starting again one metre before the end keeps the
        // position asked for below Length(): on a 100 m circuit 99.0 is still used and 99.25
        // becomes 0.
        if (along > circuit->Length() - 1.0f) along = 0.0f;
        car->GetTransform().SetPosition(circuit->GetRoutePosition(along) + glm::vec3(0.5f, 0.0f, 0.5f));
        tracker->Track(1.0f / 60.0f);
        benchmark::DoNotOptimize(tracker->raceCompletion);
    }
    state.counters["route points"] = static_cast<double>(circuit->points.size());
}
BENCHMARK(ProgressTrackingOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
