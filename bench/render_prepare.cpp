// Frame preparation on the CPU (culling, batching, instance packing) for a city of 3000
// static lit objects, measured with the null renderer so that no GPU time is included.
// Target: at most 1 ms per frame.

#include <cmath>
#include <random>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Log.h"
#include "platform/render/CarModel.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Shapes.h"

namespace {

struct City {
    render::NullRenderer renderer;
    render::MeshId body;
    render::MeshId trim;
    render::MeshId wheel;
    render::CarModelData car;

    City() {
        engine::Log::SetConsoleEnabled(false);
        // The 3000 objects share these four meshes in turn, 750 each, which gives the batching
        // many instances of the same mesh to gather.
        const render::MeshId meshes[] = {
            renderer.UploadMesh(render::shapes::Box({1, 1, 1})),
            renderer.UploadMesh(render::shapes::BevelledBox({1, 1, 1}, 0.05f)),
            renderer.UploadMesh(render::shapes::Cylinder(0.5f, 1, 6, false)),
            renderer.UploadMesh(render::shapes::Sphere(1, 4, 6)),
        };
        car = render::BuildCarModel(render::CarShape{});
        body = renderer.UploadMesh(car.body);
        trim = renderer.UploadMesh(car.trim);
        wheel = renderer.UploadMesh(car.wheel);
        // 3000 objects over a 1 km square, like a generated city.
        std::mt19937 random(3);
        // The generator's seed is fixed, so every City in a build gets the same layout and runs
        // can be compared. Positions fall within 500 m of the centre on x and z; heights run from
        // 6 to 46 m.
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 3000; ++i) {
            const glm::vec3 position((unit(random) - 0.5f) * 1000.0f, 0.0f, (unit(random) - 0.5f) * 1000.0f);
            const glm::vec3 size(8 + unit(random) * 10, 6 + unit(random) * 40, 8 + unit(random) * 10);
            // The matrix scales first and translates second, so the lift of size.y / 2 is not
            // itself scaled. A mesh one unit high and centred on its origin thus stands on the
            // ground: at a height of 20 it is raised by 10.
            const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), position + glm::vec3(0, size.y / 2, 0)), size);
            renderer.AddStatic(meshes[i % 4], world, render::Material({unit(random), unit(random), unit(random), 1}));
        }
    }

    void Frame(float time, bool withMap, bool overview = false) {
        renderer.BeginFrame(1280, 720);
        // The car circles the centre at 200 m while the camera turns one radian per second of
        // time, so the set of visible objects keeps changing. A full round takes about 377 steps
        // of 1/60 s.
        const glm::vec3 carPosition(std::sin(time) * 200.0f, 0.0f, std::cos(time) * 200.0f);
        render::Camera camera;
        camera.position = carPosition + glm::vec3(0, 3, -8);
        camera.rotation = glm::angleAxis(time, glm::vec3(0, 1, 0));
        camera.farPlane = 500.0f;
        if (overview) {
            // High above the centre, looking down at the whole city: nothing to cull.
            camera.position = glm::vec3(0, 900, 0);
            camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
            // The far plane must reach the corners of the city: from 900 m up they are about 1145
            // m away, beyond the 500 m set above.
            camera.farPlane = 2000.0f;
        }
        renderer.AddCamera(camera);
        if (withMap) {
            render::Camera map = render::Camera::TopDown(carPosition, 150.0f, 70.0f);
            map.viewport = {0.78f, 0.03f, 0.2f, 0.35f};
            renderer.AddCamera(map);
        }
        const glm::mat4 world = glm::translate(glm::mat4(1.0f), carPosition);
        render::Material paint;
        paint.SetColor(render::Material::ColorProperty, {0.8f, 0.1f, 0.1f, 1.0f});
        renderer.Draw(body, world, paint);
        renderer.Draw(trim, world, render::Material());
        // Multiplying the offset on the right of world keeps the wheel centres in the car's own
        // space, so the wheels follow the body. The car is drawn anew each frame, unlike the
        // static city.
        for (const auto& c : car.wheelCenters) {
            renderer.Draw(wheel, glm::translate(world, c), render::Material());
        }
        renderer.EndFrame();
    }
};

void PrepareFrame(benchmark::State& state, bool withMap, bool overview = false) {
    City city;
    float time = 0.0f;
    city.Frame(time, withMap, overview);  // the first frame builds the cells
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        city.Frame(time, withMap, overview);
        benchmark::DoNotOptimize(city.renderer.GetFrameStats().instances);
    }
    // These figures belong to the last frame drawn, not to an average over the run; the view
    // changes with time, so they can vary with the number of iterations.
    const auto& stats = city.renderer.GetFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["culled"] = stats.staticCulled;
}

void BM_PrepareCityFrame(benchmark::State& state) { PrepareFrame(state, false); }
void BM_PrepareCityFrameWithMap(benchmark::State& state) { PrepareFrame(state, true); }
void BM_PrepareCityFrameAllVisible(benchmark::State& state) { PrepareFrame(state, false, true); }

// Registering 3000 objects and building the cells: the one-off cost of loading a city.
void BM_RegisterCity(benchmark::State& state) {
    for (auto _ : state) {
        City city;
        // The frame is part of the measured work because the cells are built in the first frame,
        // not by AddStatic. Mesh uploads and the destruction of the City are timed too.
        city.Frame(0.0f, false);
        benchmark::DoNotOptimize(city.renderer.GetFrameStats().instances);
    }
}

}  // namespace

BENCHMARK(BM_PrepareCityFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareCityFrameWithMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareCityFrameAllVisible)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterCity)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
