// Cost of one physics step in a city: a static mesh of the size of a location (ground
// grid and building blocks), the player's car and three traffic cars on wheel colliders,
// stepped at 1/60 s. Reports the median and 95th percentile of single steps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/SyntheticCity.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace physics;

constexpr float kDt = 1.0f / 60.0f;
using namespace benchcity;

struct Car {
    BodyId Body;
    std::array<WheelId, 4> Wheels;
};

Car AddCar(PhysicsWorld& world, glm::vec3 position) {
    BodyDesc desc;
    desc.Type = BodyType::Dynamic;
    desc.Position = position;
    desc.Mass = 1200.0f;
    desc.CenterOfMass = glm::vec3(0.0f, -0.4f, 0.0f);
    desc.Colliders.push_back(ColliderDesc::Box({0.9f, 0.35f, 2.1f}));
    ColliderDesc cabin = ColliderDesc::Box({0.8f, 0.3f, 1.1f});
    cabin.LocalPosition = {0.0f, 0.6f, -0.2f};
    desc.Colliders.push_back(cabin);
    Car car;
    car.Body = world.CreateBody(desc);
    const std::array<glm::vec3, 4> corners = {glm::vec3(-0.8f, -0.2f, 1.4f), glm::vec3(0.8f, -0.2f, 1.4f),
                                              glm::vec3(-0.8f, -0.2f, -1.4f), glm::vec3(0.8f, -0.2f, -1.4f)};
    for (int i = 0; i < 4; ++i) {
        car.Wheels[i] = world.CreateWheel(car.Body, corners[i]);
        WheelCollider& w = *world.GetWheel(car.Wheels[i]);
        w.SetRadius(0.36f);
        w.SetSuspensionDistance(0.2f);
    }
    return car;
}

// Roads run along x and z at every block boundary; the cars start on them.
std::array<glm::vec3, 4> CarStarts() {
    const float road = -kCitySize / 2 + 6.0f + 10 * kBlock;
    return {glm::vec3(road, 1.0f, 0.0f), glm::vec3(road, 1.0f, 40.0f), glm::vec3(road + kBlock, 1.0f, -30.0f),
            glm::vec3(road - kBlock, 1.0f, 70.0f)};
}

struct Scene {
    std::unique_ptr<PhysicsWorld> World = std::make_unique<PhysicsWorld>();
    std::vector<Car> Cars;

    Scene() {
        BodyDesc ground;
        ColliderDesc mesh = ColliderDesc::TriangleMesh(City().Vertices, City().Indices);
        mesh.Tag = "street";
        ground.Colliders.push_back(std::move(mesh));
        World->CreateBody(ground);
        for (glm::vec3 p : CarStarts()) Cars.push_back(AddCar(*World, p));
        for (int i = 0; i < 120; ++i) World->Step(kDt);
    }

    // Each car keeps to its road along z at up to 20 m/s, weaving a little; at the end of
    // the city it is put back to the other end.
    void Drive(int step) {
        for (std::size_t c = 0; c < Cars.size(); ++c) {
            const BodyId body = Cars[c].Body;
            const glm::vec3 p = World->GetPosition(body);
            const glm::vec3 heading = World->GetRotation(body) * glm::vec3(0.0f, 0.0f, 1.0f);
            const float lane = CarStarts()[c].x + 2.0f * std::sin(0.02f * static_cast<float>(step) + static_cast<float>(c));
            const float steer = std::clamp(4.0f * (lane - p.x) - 60.0f * heading.x, -20.0f, 20.0f);
            const bool slow = glm::length(World->GetVelocity(body)) < 20.0f;
            for (int i = 0; i < 4; ++i) {
                WheelCollider& w = *World->GetWheel(Cars[c].Wheels[i]);
                w.SetMotorTorque(i >= 2 && slow ? 600.0f : 0.0f);
                if (i < 2) w.SetSteerAngle(steer);
            }
            if (p.z > kCitySize / 2 - 50.0f)
                World->SetPose(body, {p.x, p.y, -kCitySize / 2 + 50.0f}, World->GetRotation(body));
        }
    }
};

void ReportSteps(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}

template <typename Body>
double TimeOne(Body&& body) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_CityStepDriving(benchmark::State& state) {
    Scene scene;
    std::vector<double> micros;
    int step = 0;
    for (auto _ : state) {
        scene.Drive(step++);
        const double seconds = TimeOne([&] { scene.World->Step(kDt); });
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    ReportSteps(state, micros);
    float speed = 0.0f;  // shows that the cars really drove
    for (const Car& car : scene.Cars) speed += glm::length(scene.World->GetVelocity(car.Body));
    state.counters["car_speed_ms"] = speed / static_cast<float>(scene.Cars.size());
}
BENCHMARK(BM_CityStepDriving)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same city with the four cars parked: they fall asleep and cost next to nothing.
void BM_CityStepParked(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 300; ++i) scene.World->Step(kDt);
    std::vector<double> micros;
    for (auto _ : state) {
        const double seconds = TimeOne([&] { scene.World->Step(kDt); });
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    ReportSteps(state, micros);
}
BENCHMARK(BM_CityStepParked)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A car taken and released as a pooled traffic car is enabled and disabled.
void BM_CarCreateDestroy(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        const Car car = AddCar(*scene.World, {0.0f, 5.0f, 0.0f});
        scene.World->DestroyBody(car.Body);
    }
}
BENCHMARK(BM_CarCreateDestroy)->Unit(benchmark::kMicrosecond);

// The view test of traffic placement: a ray of up to 200 m across the city.
void BM_CityRaycast(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        const float a = 0.37f * static_cast<float>(i++);
        const glm::vec3 from(300.0f * std::cos(a), 1.5f, 300.0f * std::sin(a));
        RaycastHit hit;
        benchmark::DoNotOptimize(scene.World->Raycast(from, -from + glm::vec3(0.0f, 1.0f, 0.0f), 200.0f, hit));
    }
}
BENCHMARK(BM_CityRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
