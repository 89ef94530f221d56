// A window onto one city as the game builds it: the location file becomes its scene, a
// camera looks at it from the street behind a car at a start point, from the air, or straight
// down, and the program reports frame times and draw calls.
//
//   zarvic_cityview --city N [--view street|aerial|top] [--start I] [--frames K]
//                   [--screenshot FILE] [--no-physics]
//                   [--hide Ground|Buildings|Furniture]... [--eye X,Y,Z --target X,Y,Z]
//
// With --screenshot the PNG is written after frame K (default 5) and the program exits. On a
// machine without a display: xvfb-run -a -s "-screen 0 1280x720x24" zarvic_cityview ...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <glm/gtc/quaternion.hpp>

#include "game/city/LocationSceneBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CarModel.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

enum class View { Street, Aerial, Top };

// A negative frame count means running until the window is closed or the engine asks to quit.
struct Options {
    int city = 1;
    View view = View::Street;
    int start = 0;
    int frames = -1;
    std::string screenshot;
    bool physics = true;
    std::vector<std::string> hide;  // parts of the world left out, to see what a frame costs
    std::optional<glm::vec3> eye;   // a camera placed by hand, looking at `target`
    glm::vec3 target{0.0f};
};

// sscanf returns how many numbers it converted, so "1,2" gives 2 and is refused. On failure v may
// already be partly written.
bool ParseVec3(const char* text, glm::vec3& v) { return std::sscanf(text, "%f,%f,%f", &v.x, &v.y, &v.z) == 3; }

// Returns false for an unknown option or view, and for an option whose value is missing: without a
// next argument `more` is false, so the name matches no branch and falls through to the last one.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--city" && more) {
            o.city = std::atoi(argv[++i]);
        } else if (a == "--view" && more) {
            const std::string v = argv[++i];
            if (v == "street") {
                o.view = View::Street;
            } else if (v == "aerial") {
                o.view = View::Aerial;
            } else if (v == "top") {
                o.view = View::Top;
            } else {
                return false;
            }
        } else if (a == "--start" && more) {
            o.start = std::atoi(argv[++i]);
        } else if (a == "--frames" && more) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--screenshot" && more) {
            o.screenshot = argv[++i];
        } else if (a == "--eye" && more) {
            glm::vec3 v;
            if (!ParseVec3(argv[++i], v)) return false;
            // The eye is set only after all three numbers were read. Its presence alone later
            // decides whether the camera of the chosen view is replaced.
            o.eye = v;
        } else if (a == "--target" && more) {
            if (!ParseVec3(argv[++i], o.target)) return false;
        } else if (a == "--hide" && more) {
            o.hide.emplace_back(argv[++i]);
        } else if (a == "--no-physics") {
            o.physics = false;
        } else {
            return false;
        }
    }
    // The screenshot is taken on the last frame, so it needs a finite count; with the default of
    // -1 there would be no last frame.
    if (!o.screenshot.empty() && o.frames <= 0) o.frames = 5;
    // atoi gives 0 for text that is not a number, so "--city abc" is refused by this range too.
    return o.city >= 1 && o.city <= 4;
}

// The points must differ, and the line between them must not be vertical, because the cross
// product with the up vector would vanish. The plain top view looks straight down and so takes its
// rotation from the camera instead.
glm::quat LookAt(const glm::vec3& from, const glm::vec3& to) {
    return glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A parked car at the start point, for scale in the street view.
void PlaceCar(render::RenderSystem& rs, engine::GameObject& parent, const glm::vec3& at, const glm::quat& rotation) {
    // The model is built on the first call only. Being static, it can also be used by the mesh
    // lambdas below without being captured.
    static const render::CarModelData car = render::BuildCarModel(render::CarShape{});
    engine::GameObject* go = engine::GameObject::Create("Preview car", &parent.GetTransform());
    go->GetTransform().SetPositionAndRotation(at, rotation);
    auto* body = go->AddComponent<render::MeshRenderer>();
    body->mesh = rs.Mesh("cityview.car.body", [] { return car.body; });
    body->material = render::Material({0.82f, 0.12f, 0.12f, 1.0f});
    auto* trim = go->AddComponent<render::MeshRenderer>();
    trim->mesh = rs.Mesh("cityview.car.trim", [] { return car.trim; });
    for (const glm::vec3& wheel : car.wheelCenters) {
        // Wheels are children of the car, so their centres are given in the car's own space and
        // follow its rotation.
        engine::GameObject* w = engine::GameObject::Create("Wheel", &go->GetTransform());
        w->GetTransform().SetLocalPosition(wheel);
        w->AddComponent<render::MeshRenderer>()->mesh = rs.Mesh("cityview.car.wheel", [] { return car.wheel; });
    }
}

}  // namespace

// Exit status 2 means a bad command line, 1 a failure to open the window, make the renderer, build
// the city or save the screenshot, and 0 success.
int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: %s --city 1..4 [--view street|aerial|top] [--start I] [--frames K] "
                     "[--screenshot FILE] [--no-physics] [--hide Ground|Buildings|Furniture]... [--eye X,Y,Z --target X,Y,Z]\n",
                     argv[0]);
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // The search for the data folder starts from the real path of the running executable, not from
    // the working directory. /proc makes this Linux only.
    engine::Resources::SetDataRoot(engine::Resources::FindDataRoot(std::filesystem::canonical("/proc/self/exe")));
    const std::string path =
        (engine::Resources::DataRoot() / "locations" / ("Location" + std::to_string(opt.city) + ".json")).string();

    engine::Engine eng;
    engine::LoopOptions loop;
    loop.title = "Zarvic city view";
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(loop, &error);
    if (!window) {
        std::fprintf(stderr, "cityview: %s\n", error.c_str());
        return 1;
    }
    // The window has to exist first, as OpenGL calls need a context to work in.
    std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
    if (!renderer) {
        std::fprintf(stderr, "cityview: OpenGL 3.3 is needed\n");
        return 1;
    }
    int status = 0;
    {
        // The block makes the render system, which owns the renderer, and the physics go before
        // the window does, so that the OpenGL context is still there while they are torn down. The
        // engine is declared outside and outlives both.
        render::RenderSystem rs(eng, std::move(renderer));
        engine::Window* w = window.get();
        rs.SetDrawableSizeSource([w] { return w->DrawableSize(); });
        std::unique_ptr<physics::PhysicsSystem> physics;
        // With --no-physics the pointer stays null and no physics system is made.
        if (opt.physics) physics = std::make_unique<physics::PhysicsSystem>(eng);

        eng.Scenes().RegisterScene("City", nullptr);
        eng.Scenes().LoadScene("City");
        // The load has to be carried out here, because the active scene is dereferenced just
        // below.
        eng.Scenes().ProcessLoads();
        const auto t0 = std::chrono::steady_clock::now();
        const auto built = game::BuildLocationSceneFromFile(path, *eng.Scenes().ActiveScene());
        const double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // At least one start is needed from here on: the clamp of the start index would otherwise
        // get an upper bound of -1, below its lower one.
        if (!built || built->starts.empty()) {
            std::fprintf(stderr, "cityview: %s has no start point\n", path.c_str());
            return 1;
        }
        const game::LocationBuildReport& report = built->report;
        std::printf("city %d: built in %.0f ms: %d objects, %d static renderers, %d colliders, %d chunk meshes "
                    "(%zu vertices, %zu triangles), %d shared meshes, %zu collider triangles, %zu problems\n",
                    opt.city, buildMs, report.objects, report.staticRenderers, report.colliders, report.chunkMeshes,
                    report.chunkVertices, report.chunkTriangles, report.sharedMeshes, report.colliderTriangles,
                    report.problems.size());

        // Names are matched by their beginning, so "Build" hides whatever "Buildings" does. Only
        // direct children of the world are looked at. This happens after the build, so the counts
        // printed above still include the hidden parts.
        for (const std::string& part : opt.hide) {
            engine::Transform& world = built->world->GetTransform();
            for (int i = 0; i < world.ChildCount(); ++i) {
                engine::GameObject& child = world.GetChild(i).GetGameObject();
                if (child.Name().rfind(part, 0) == 0) child.SetActive(false);
            }
        }

        // Out-of-range numbers go to the nearest start: with 8 starts, 20 picks index 7 and -3
        // picks index 0.
        const int index = std::clamp(opt.start, 0, static_cast<int>(built->starts.size()) - 1);
        engine::Transform& start = built->starts[static_cast<std::size_t>(index)]->GetTransform();
        const glm::vec3 at = start.Position();
        const glm::vec3 forward = start.Forward();
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        PlaceCar(rs, *built->root.Get(), at, start.Rotation());

        engine::GameObject* cam = engine::GameObject::Create("Camera");
        auto* camera = cam->AddComponent<render::CameraComponent>();
        camera->camera.fieldOfView = 60.0f;
        // The far plane of the street and aerial views lies beyond the end of the fog, so that
        // things fade out before they are cut off.
        const float fogEnd = built->environment.fog.end;
        glm::vec3 eye, target;
        switch (opt.view) {
            case View::Street:
                // For a car at the origin facing +Z the eye is at (0, 2.6, -7) and the target at
                // (0, 1.1, 10), a view slightly downwards over the roof.
                eye = at - forward * 7.0f + up * 2.6f;
                target = at + forward * 10.0f + up * 1.1f;
                camera->camera.nearPlane = 0.3f;
                camera->camera.farPlane = fogEnd + 50.0f;
                break;
            case View::Aerial:
                eye = at - forward * 90.0f + up * 95.0f;
                target = at + forward * 70.0f;
                camera->camera.nearPlane = 2.0f;
                camera->camera.farPlane = fogEnd + 200.0f;
                break;
            case View::Top:
                // The cities are laid round the origin; this frame holds the widest of them.
                camera->camera = render::Camera::TopDown(glm::vec3(0.0f), 1500.0f, 1150.0f);
                // The eye is read back from the camera that TopDown made. The target stays unset
                // in this case, and it is read only if --eye has filled it.
                camera->camera.fog = false;
                camera->camera.nearPlane = 10.0f;
                camera->camera.farPlane = 3000.0f;
                eye = camera->camera.position;
                break;
        }
        // A camera placed by hand replaces the eye, target and clip planes of the view, while the
        // rest of that view's camera settings stay.
        if (opt.eye) {
            eye = *opt.eye;
            target = opt.target;
            camera->camera.nearPlane = 0.3f;
            camera->camera.farPlane = fogEnd + 50.0f;
        }
        if (opt.view == View::Top && !opt.eye) {
            cam->GetTransform().SetPositionAndRotation(eye, camera->camera.rotation);
        } else {
            cam->GetTransform().SetPositionAndRotation(eye, LookAt(eye, target));
        }

        std::vector<double> times;
        bool running = true;
        for (int frame = 0; running && (opt.frames < 0 || frame < opt.frames); ++frame) {
            const auto f0 = std::chrono::steady_clock::now();
            // Polling comes first, so closing the window ends the loop before another frame is
            // drawn.
            if (!window->PollEvents(eng)) break;
            window->Clear();
            eng.Frame();
            const bool last = opt.frames > 0 && frame == opt.frames - 1;
            if (last && !opt.screenshot.empty()) {
                // The picture must be taken between drawing and swapping, since the back buffer's
                // contents are undefined after a swap.
                if (!rs.Renderer().SaveScreenshot(opt.screenshot, &error)) {
                    std::fprintf(stderr, "cityview: %s\n", error.c_str());
                    status = 1;
                }
            }
            window->SwapBuffers();
            // The time runs from before polling to after the swap, so any waiting for the display
            // inside the swap is counted.
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            // The first frames register the static world; they are not what a player sees.
            if (frame >= 2 && !(last && !opt.screenshot.empty())) times.push_back(ms);
            running = !eng.QuitRequested();
        }
        const render::FrameStats& stats = rs.Renderer().GetFrameStats();
        std::sort(times.begin(), times.end());
        // For an even count this is the upper of the two middle values. Five frames with a
        // screenshot leave only frames 2 and 3, and the slower one is reported. With no samples
        // the median is 0.
        const double median = times.empty() ? 0.0 : times[times.size() / 2];
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in KiB, so dividing by 1024 yields MiB.
        std::printf("city %d %s: median frame %.1f ms over %zu frames, %d draw calls, %d instances, "
                    "%d static shown, %d culled; peak memory %.0f MiB\n",
                    opt.city, opt.view == View::Street ? "street" : opt.view == View::Aerial ? "aerial" : "top", median,
                    times.size(), stats.drawCalls, stats.instances, stats.staticVisible, stats.staticCulled,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        eng.Shutdown();
    }
    window.reset();
    return status;
}
