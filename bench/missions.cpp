// Mission costs on a real city (the largest one): building a checkpoint task's route of one to
// eight legs over its road graph into a waypoint circuit, as every task start does; and making
// the city's mission templates and instantiating its longest career mission, as the scene build
// and the mission start do. Each runs five repetitions and reports mean, median and spread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/city/LocationData.h"
#include "game/missions/MissionScene.h"
#include "game/missions/WaypointCircuit.h"
#include "game/navigation/NavPointsBuilder.h"
#include "game/navigation/NavigationController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

struct City {
    City() {
        engine::Log::SetConsoleEnabled(false);
        eng.Scenes().RegisterScene("Bench", nullptr);
        eng.Scenes().LoadScene("Bench");
        eng.Scenes().ProcessLoads();
        const auto file = engine::Resources::DataRoot() / "locations" / "Location2.json";
        data = game::LoadLocationFile(file.string());
        if (!data) return;
        engine::GameObject* root = engine::GameObject::Create("Navigation");
        nav = root->AddComponent<game::NavigationController>();
        nav->Init(game::NavPointsBuilder::Build(root->GetTransform(), data->navPoints));
        circuit = engine::GameObject::Create("Mission")->AddComponent<game::WaypointCircuit>();
        // Stops: the first mission's start, then the checkpoints of the missions in career order.
        stops.push_back(Marker(data->missions.front().start.position));
        for (const game::CareerMissionData& m : data->missions) {
            for (const game::CheckpointData& cp : m.checkpoints) stops.push_back(Marker(cp.position));
        }
    }
    engine::GameObject* Marker(const glm::vec3& p) {
        engine::GameObject* go = engine::GameObject::Create("stop");
        go->GetTransform().SetPosition(p);
        return go;
    }

    engine::Engine eng;
    std::optional<game::LocationData> data;
    game::NavigationController* nav = nullptr;
    game::WaypointCircuit* circuit = nullptr;
    std::vector<engine::GameObject*> stops;
};

void TaskRoute(benchmark::State& state) {
    City city;
    const auto legs = static_cast<std::size_t>(state.range(0));
    if (!city.data || city.stops.size() < legs + 1) {
        state.SkipWithError("the city file is missing or has too few checkpoints");
        return;
    }
    const std::vector<engine::GameObject*> list(city.stops.begin(), city.stops.begin() + static_cast<long>(legs) + 1);
    std::size_t points = 0;
    for (auto _ : state) {
        const auto route = city.nav->GetPath(list, true);
        if (route) city.circuit->Init(*route, true);
        points = route ? route->size() : 0;
        benchmark::DoNotOptimize(points);
    }
    state.counters["route points"] = static_cast<double>(points);
    state.counters["graph points"] = static_cast<double>(city.data->navPoints.size());
}
BENCHMARK(TaskRoute)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void CareerTemplateBuild(benchmark::State& state) {
    City city;
    if (!city.data) {
        state.SkipWithError("the city file is missing");
        return;
    }
    for (auto _ : state) {
        const auto config = game::BuildMissionsCityConfig(*city.data);
        engine::GameObject* mission = engine::Instantiate(*config->_missions.back());
        benchmark::DoNotOptimize(mission);
        engine::Destroy(mission);
        city.eng.RunFrames(1);
    }
}
BENCHMARK(CareerTemplateBuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
