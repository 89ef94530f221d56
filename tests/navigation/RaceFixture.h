/*
 * Builds the scene that the navigation tests share: a mission object holding the circuit and a
 * settable race context, and a car holding the record and the tracker. A test sets the race's
 * fields, lays a route, and then calls SpawnCar, which hands the finished circuit to the tracker.
 * Laying a route again refills the same circuit object, so trackers that point to it stay
 * connected.
 */
#pragma once
// A mission stand-in and a car carrying a race record and a progress tracker, on a straight
// route along +X.

#include <vector>

#include "game/missions/ProgressTracker.h"
#include "game/missions/Statistics.h"
#include "game/missions/WaypointCircuit.h"
#include "tests/support/EngineFixture.h"

namespace nav_test {

class RaceStub : public engine::Component, public game::IRaceContext {
public:
    bool RaceStarted() const override { return started; }
    int CountLap() const override { return laps; }
    game::WaypointCircuit* GetWaypointCircuit() const override { return circuit; }
    int FinishedRacerCount() const override { return finishedRacers; }

    bool started = false;
    int laps = 1;
    int finishedRacers = 0;
    game::WaypointCircuit* circuit = nullptr;
};

class RaceFixture : public testing_support::EngineFixture {
protected:
    RaceFixture() {
        LoadEmptyScene();
        engine::GameObject* mission = engine::GameObject::Create("Mission");
        circuit = mission->AddComponent<game::WaypointCircuit>();
        race = mission->AddComponent<RaceStub>();
        race->circuit = circuit;
    }

    // Each call creates new waypoint objects and leaves those of earlier routes in the scene.
    void Route(const std::vector<glm::vec3>& positions, bool sprint = true) {
        std::vector<engine::GameObject*> objects;
        for (const glm::vec3& p : positions) {
            objects.push_back(engine::GameObject::Create("wp"));
            objects.back()->GetTransform().SetPosition(p);
        }
        circuit->Init(objects, sprint);
    }
    // Waypoints every 10 units from 0 to `length` along +X.
    void StraightRoute(int length) {
        std::vector<glm::vec3> points;
        // The end is included only for multiples of 10: a length of 100 gives 11 waypoints.
        for (int x = 0; x <= length; x += 10) points.push_back({static_cast<float>(x), 0, 0});
        Route(points);
    }
    // A car at `position`, started (one frame) and with its tracker on the route.
    void SpawnCar(const glm::vec3& position) {
        // Earlier cars are not destroyed. The fixture's pointers move on to the newest one, so
        // tests may call this in a loop.
        car = engine::GameObject::Create("Car");
        car->SetTag("Player");
        car->GetTransform().SetPosition(position);
        statistics = car->AddComponent<game::Statistics>();
        // The first string reappears at the front of the marker names, as in "Racer Progress
        // target".
        statistics->racerDetails = {"Racer", "Car1", true};
        tracker = car->AddComponent<game::ProgressTracker>();
        Frames(1);
        tracker->Init(circuit);
    }
    void MoveCar(const glm::vec3& position) { car->GetTransform().SetPosition(position); }

    game::WaypointCircuit* circuit = nullptr;
    RaceStub* race = nullptr;
    engine::GameObject* car = nullptr;
    game::Statistics* statistics = nullptr;
    game::ProgressTracker* tracker = nullptr;
};

}  // namespace nav_test
