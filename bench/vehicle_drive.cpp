// Cost of a headless city frame with the vehicle package: the player's car and three AI cars
// on waypoint loops, driven through the engine (components, physics system, null renderer),
// on a city-sized static mesh. In the same run a bare physics world of the same city with
// four plain wheel-collider cars is stepped alone; the ratio of the two is reported.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "bench/SyntheticCity.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/CarRig.h"
#include "platform/vehicle/WaypointContainer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
using namespace benchcity;

// The centre line of the k-th road, along x or z.
float Road(int k) { return -kHalf + 0.5f * kRoad + kBlock * static_cast<float>(k); }

// A loop round `blocks` x `blocks` city blocks along the road centres, corners rounded.
std::vector<glm::vec3> Loop(int west, int south, int blocks) {
    const float x0 = Road(west);
    const float z0 = Road(south);
    const float x1 = Road(west + blocks);
    const float z1 = Road(south + blocks);
    constexpr float r = 5.0f;
    std::vector<glm::vec3> points;
    // Adds five points, both ends included, in steps of 22.5 degrees over a quarter circle with
    // falling angle. The first call starts at (x0, z1 - r) and ends at (x0 + r, z1).
    auto corner = [&](float cx, float cz, float from) {
        for (int k = 0; k <= 4; ++k) {
            const float a = from - 0.5f * 3.14159265f * static_cast<float>(k) / 4.0f;
            points.emplace_back(cx + r * std::cos(a), 0.3f, cz + r * std::sin(a));
        }
    };
    // The order of the corners matters: each ends on the road where the next begins, so the
    // straight stretches need no points of their own. The last ends at (x0, z0 + r), and the west
    // road leads from there back to the first point. The 20 points assume a loop wider than 2 * r.
    corner(x0 + r, z1 - r, 3.14159265f);
    corner(x1 - r, z1 - r, 0.5f * 3.14159265f);
    corner(x1 - r, z0 + r, 0.0f);
    corner(x0 + r, z0 + r, -0.5f * 3.14159265f);
    return points;
}

// ---- the engine frame -------------------------------------------------------------------

class VehicleCity {
public:
    VehicleCity() {
        engine::Log::SetConsoleEnabled(false);
        _engine = std::make_unique<engine::Engine>();
        _engine->Scenes().RegisterScene("City", nullptr);
        _engine->Scenes().LoadScene("City");
        _engine->Scenes().ProcessLoads();
        // Both systems are built on the running engine, and before the ground and the cars are
        // created.
        _physics = std::make_unique<physics::PhysicsSystem>(*_engine);
        _render = std::make_unique<render::RenderSystem>(*_engine, std::make_unique<render::NullRenderer>());

        engine::GameObject* ground = engine::GameObject::Create("City");
        ground->SetTag("street");
        ground->AddComponent<physics::MeshCollider>()->SetMesh(City().Vertices, City().Indices);

        vehicle::CarSpec spec;
        _player = vehicle::BuildCar("Player", spec);
        _player.root->GetTransform().SetPosition({Road(12), 0.5f, -kHalf + 60.0f});
        vehicle::CarRigOptions bot;
        bot.driver = vehicle::CarDriver::AI;
        bot.tag = "Bot";
        // Each entry is west road, south road and size in blocks, as Loop takes them: {10, 16, 3}
        // runs between roads 10 and 13 one way and 16 and 19 the other. That loop crosses road 12,
        // the player's.
        const std::array<std::array<int, 3>, 3> loops = {{{8, 8, 2}, {14, 10, 2}, {10, 16, 3}}};
        for (const auto& l : loops) {
            engine::GameObject* routeObject = engine::GameObject::Create("Route");
            auto* route = routeObject->AddComponent<vehicle::WaypointContainer>();
            for (const glm::vec3& p : Loop(l[0], l[1], l[2])) route->AddWaypoint(p);
            vehicle::CarRig car = vehicle::BuildCar("Traffic", spec, bot);
            car.root->GetTransform().SetPosition(route->Position(0) + glm::vec3(0.0f, 0.3f, 0.0f));
            // The cast is unchecked and holds only because bot.driver asks BuildCar for an AI
            // driver; changing that option means changing this line too.
            auto* ai = static_cast<vehicle::AICarController*>(car.car);
            ai->waypoints = route;
            ai->targetSpeedKmh = 50.0f;
            // The car has just been placed at waypoint 0, so it heads for the next one.
            ai->SetTargetWaypoint(1);
            _traffic.push_back(car);
        }
        // Frame drives the player through gamepad axes, so the pad is connected before the first
        // frame. The 120 frames that follow let the cars settle on their wheels and pick up speed
        // before anything is timed.
        _engine->GetInput().SetGamepadConnected(true);
        for (int i = 0; i < 120; ++i) Frame();
    }

    ~VehicleCity() {
        // Shutdown runs while the physics and render systems still exist. Both were given a
        // reference to the engine, so they are released before it.
        _engine->Shutdown();
        _render.reset();
        _physics.reset();
        _engine.reset();
    }

    // The player keeps to its road at about 80 km/h; at the end of town it is put back.
    void Frame() {
        engine::InputState& in = _engine->GetInput();
        const engine::Transform& t = _player.root->GetTransform();
        const glm::vec3 p = t.Position();
        // The first term pulls the car back to the road centre, the second counters its heading so
        // that it does not swing across. At 5 m to the low-x side with Forward().x = 0.1 the
        // result is 0.4 - 0.15 = 0.25.
        const float steer = std::clamp(0.08f * (Road(12) - p.x) - 1.5f * t.Forward().x, -1.0f, 1.0f);
        in.SetGamepadAxis(engine::GamepadAxis::LeftX, steer);
        in.SetGamepadAxis(engine::GamepadAxis::TriggerRight, _player.car->Speed() < 80.0f ? 1.0f : 0.0f);
        // Only the position changes, with a lift of 0.2 to set the car down from above. x stays
        // the same, so the steering worked out above still fits.
        if (p.z > kHalf - 60.0f) _player.root->GetTransform().SetPosition({p.x, p.y + 0.2f, -kHalf + 60.0f});
        _engine->Frame();
    }

    float MeanSpeed() const {
        float sum = _player.car->Speed();
        for (const vehicle::CarRig& c : _traffic) sum += c.car->Speed();
        // The player is always counted, so the divisor is at least 1.
        return sum / static_cast<float>(1 + _traffic.size());
    }

private:
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<physics::PhysicsSystem> _physics;
    std::unique_ptr<render::RenderSystem> _render;
    vehicle::CarRig _player;
    std::vector<vehicle::CarRig> _traffic;
};

// ---- the bare world ---------------------------------------------------------------------

struct BareCar {
    physics::BodyId Body;
    std::array<physics::WheelId, 4> Wheels;
    // The x of the road centre that this car steers towards in Step.
    float Lane;
};

class BareCity {
public:
    BareCity() {
        physics::BodyDesc ground;
        physics::ColliderDesc mesh = physics::ColliderDesc::TriangleMesh(City().Vertices, City().Indices);
        mesh.Tag = "street";
        // The description is moved, not copied, to spare a second copy of the city's mesh; the tag
        // therefore has to be set before this line.
        ground.Colliders.push_back(std::move(mesh));
        _world.CreateBody(ground);
        // One car per road, so the cars do not share a lane.
        for (int k : {8, 10, 12, 14}) _cars.push_back(AddCar({Road(k), 0.8f, 0.0f}, Road(k)));
        for (int i = 0; i < 120; ++i) _world.Step(kDt);
    }

    // Each car keeps to its road along z at up to 20 m/s; at the end of town it is put back.
    void Step() {
        for (const BareCar& car : _cars) {
            const glm::vec3 p = _world.GetPosition(car.Body);
            const glm::vec3 heading = _world.GetRotation(car.Body) * glm::vec3(0.0f, 0.0f, 1.0f);
            // The same idea as the player's steering, in wheel angle: 2 m off the lane with
            // heading.x = 0.1 gives 8 - 6 = 2, and the clamp limits the angle to 20 either way.
            const float steer = std::clamp(4.0f * (car.Lane - p.x) - 60.0f * heading.x, -20.0f, 20.0f);
            const bool slow = glm::length(_world.GetVelocity(car.Body)) < 20.0f;
            for (int i = 0; i < 4; ++i) {
                physics::WheelCollider& w = *_world.GetWheel(car.Wheels[i]);
                // Wheels 2 and 3 drive and wheels 0 and 1 steer. This relies on the order of
                // corners in AddCar, where the front pair at z = 1.3 comes first. At 20 m/s the
                // torque drops to zero and the car coasts.
                w.SetMotorTorque(i >= 2 && slow ? 600.0f : 0.0f);
                if (i < 2) w.SetSteerAngle(steer);
            }
            if (p.z > kHalf - 60.0f) _world.SetPose(car.Body, {p.x, p.y, -kHalf + 60.0f}, _world.GetRotation(car.Body));
        }
        _world.Step(kDt);
    }

private:
    BareCar AddCar(glm::vec3 position, float lane) {
        physics::BodyDesc desc;
        desc.Type = physics::BodyType::Dynamic;
        desc.Position = position;
        desc.Mass = 1250.0f;
        desc.CenterOfMass = glm::vec3(0.0f, -0.4f, 0.0f);
        desc.Colliders.push_back(physics::ColliderDesc::Box({0.9f, 0.35f, 2.1f}));
        physics::ColliderDesc cabin = physics::ColliderDesc::Box({0.8f, 0.3f, 1.1f});
        cabin.LocalPosition = {0.0f, 0.6f, -0.2f};
        desc.Colliders.push_back(cabin);
        // The body comes first because CreateWheel needs its id; the wheel ids are filled in
        // below.
        BareCar car{_world.CreateBody(desc), {}, lane};
        const std::array<glm::vec3, 4> corners = {glm::vec3(-0.8f, -0.2f, 1.3f), glm::vec3(0.8f, -0.2f, 1.3f),
                                                  glm::vec3(-0.8f, -0.2f, -1.3f), glm::vec3(0.8f, -0.2f, -1.3f)};
        for (int i = 0; i < 4; ++i) {
            car.Wheels[i] = _world.CreateWheel(car.Body, corners[i]);
            _world.GetWheel(car.Wheels[i])->SetRadius(0.34f);
            _world.GetWheel(car.Wheels[i])->SetSuspensionDistance(0.2f);
        }
        return car;
    }

    physics::PhysicsWorld _world;
    std::vector<BareCar> _cars;
};

template <typename Body>
double TimeOne(Body&& body) {
    // The steady clock never runs backwards, so the difference in seconds cannot be negative.
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Takes a copy, so sorting leaves the caller's samples in their order. For an even count it
// returns the upper of the two middle values: index 1500 of 3000. No samples give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One iteration: one engine frame of the vehicle city (the time reported), then one step of
// the bare world, so that both see the same machine state.
void BM_VehicleCityFrame(benchmark::State& state) {
    VehicleCity city;
    BareCity bare;
    std::vector<double> frames;
    std::vector<double> steps;
    for (auto _ : state) {
        const double frame = TimeOne([&] { city.Frame(); });
        // Only the engine frame is handed to the library as the iteration's time; the bare step is
        // kept apart for the ratio. This needs UseManualTime in the registration below.
        state.SetIterationTime(frame);
        frames.push_back(frame * 1e6);
        steps.push_back(TimeOne([&] { bare.Step(); }) * 1e6);
    }
    const double frameMedian = Median(frames);
    const double stepMedian = Median(steps);
    state.counters["frame_median_us"] = frameMedian;
    state.counters["bare_step_median_us"] = stepMedian;
    // Medians keep a few slow outliers from swaying the ratio. A frame of 900 us against a step of
    // 300 us gives 3; a zero step median gives 0 instead of a division by zero.
    state.counters["ratio"] = stepMedian > 0.0 ? frameMedian / stepMedian : 0.0;
    state.counters["car_speed_kmh"] = city.MeanSpeed();  // shows that the cars really drove
}
BENCHMARK(BM_VehicleCityFrame)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
