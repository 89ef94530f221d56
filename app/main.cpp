// Zarvic: start-up wiring. Parses the command line, sets up folders, settings and the engine,
// registers the scenes and runs the frame loop.

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <iostream>
#include <algorithm>
#include <chrono>
#include <memory>

#include "app/Options.h"
#include "game/core/GameScenes.h"
#include "game/core/PlatformSystems.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/LocalNotifications.h"

namespace {

// Hands the heap's free pages back to the system. The C library keeps memory freed after a
// burst of allocations (a scene's build: a city's parsed file, its temporary meshes) for the
// next burst, but nothing that large comes again until the next load.
void ReleaseFreeHeap() {
#if defined(__GLIBC__)
    // The argument is the slack to keep at the top of the heap; 0 asks for as much as possible to
    // be returned. The call is a glibc extension, so with other C libraries this function does
    // nothing.
    malloc_trim(0);
#endif
}

// The link gives the program's real path whatever the working directory or the way it was started.
// The error_code overload keeps a failed read, as on a system without /proc, from throwing, and
// argv[0] then serves instead.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(argv0) : p;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Tested before help and version, as the options may be only partly filled after an error.
    // Exit status 2 marks a command line that can't be used, 1 a failure to start or to save the
    // screenshot.
    if (!parsed.error.empty()) {
        std::cerr << "zarvic: " << parsed.error << "\n\n";
        app::PrintUsage(std::cerr);
        return 2;
    }
    const app::Options& opt = parsed.options;
    if (opt.help) {
        app::PrintUsage(std::cout);
        return 0;
    }
    if (opt.version) {
        std::cout << engine::Application::ProductName() << " " << engine::Application::Version() << "\n";
        return 0;
    }

    using engine::Application;
    Application::SetHeadless(opt.headless);
    if (opt.development) Application::SetDevelopmentBuild(true);
    if (!opt.dataDir.empty()) Application::SetPersistentDataPath(opt.dataDir);
    // Has to precede the ConfigPath() call below, which decides where settings.json is read and
    // saved.
    if (!opt.configDir.empty()) Application::SetConfigPath(opt.configDir);
    // Tests whether a seed was given, not its value, so --seed 0 seeds as well.
    if (opt.seed) engine::Random::InitState(*opt.seed);
    if (opt.headless) Application::SetOpenURLEnabled(false);
    // Leaves before the settings, engine and window exist, so there is nothing to shut down.
    if (opt.listNotifications) {
        const std::string list = services::LocalNotifications::Describe();
        std::cout << (list.empty() ? "No reminders are scheduled.\n" : list);
        return 0;
    }
    engine::Resources::SetDataRoot(engine::Resources::FindDataRoot(ExecutablePath(argv[0])));

    engine::SettingsStore settings(Application::ConfigPath() / "settings.json");
    // Hands out a pointer to a local. settings is declared before the engine and the systems, so
    // it is destroyed after them, on the early returns too.
    engine::SettingsStore::SetCurrent(&settings);

    engine::SystemClock systemClock;
    // Headless runs get no clock, which goes with their fixed step. systemClock is declared first
    // because the engine is given its address.
    engine::Engine eng(opt.headless ? nullptr : &systemClock);
    game::PlatformSystems systems(eng, opt.headless);
    engine::LoopOptions loop;
    loop.frames = opt.frames;
    loop.width = opt.width;
    loop.height = opt.height;
    if (!opt.screenshot.empty() && opt.headless) {
        std::cerr << "zarvic: --screenshot needs a window (try SDL_VIDEODRIVER=offscreen without --headless)\n";
        return 2;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<render::IRenderer> renderer;
    if (!opt.headless) {
        std::string error;
        // The window comes before the renderer because it owns the GL context the renderer draws
        // with.
        window = engine::Window::Create(loop, &error);
        if (!window) {
            std::cerr << "zarvic: " << error << "\n(use --headless to run without a display)\n";
            return 1;
        }
        renderer = render::CreateGLRenderer();
        if (!renderer) {
            std::cerr << "zarvic: OpenGL 3.3 is needed to draw the game\n";
            return 1;
        }
    } else {
        renderer = std::make_unique<render::NullRenderer>();
    }
    // The renderer is moved in, so from here on it is reached through renderSystem->Renderer().
    auto renderSystem = std::make_unique<render::RenderSystem>(eng, std::move(renderer));
    systems.AttachInterface(*renderSystem);
    if (window) {
        engine::Window* w = window.get();
        // The lambda keeps a raw pointer, so the window has to outlive renderSystem. The resets at
        // the end and the order of declaration both see to that.
        renderSystem->SetDrawableSizeSource([w] { return w->DrawableSize(); });
    }

    game::GameSceneOptions sceneOptions;
    sceneOptions.clearProfile = opt.freshProfile;
    sceneOptions.openScreen = opt.openScreen;
    sceneOptions.driveLocation = opt.drive;
    sceneOptions.playLocation = opt.play;
    sceneOptions.playMode = opt.career ? game::TypeModeEnum::Career : game::TypeModeEnum::FreeRide;
    sceneOptions.playMission = opt.mission;
    sceneOptions.demo = opt.demo;
    sceneOptions.cameraView = opt.view;
    // --demo alone needs a city to drive in, and Location1 is used. The mode is then free ride,
    // since only --play can set career.
    if (opt.demo && opt.play.empty() && opt.drive.empty()) sceneOptions.playLocation = "Location1";
    game::RegisterGameScenes(eng.Scenes(), sceneOptions);
    // Subscribed before the first LoadScene so that the first load is covered too.
    eng.Scenes().SubscribeSceneLoaded([](engine::Scene&) { ReleaseFreeHeap(); });
    eng.Scenes().LoadScene(0);
    eng.Scenes().ProcessLoads();

    int status = 0;
    std::vector<double> frameMs;
    if (opt.stats) {
        loop.uncapped = true;
        render::RenderSystem* rs = renderSystem.get();
        // Shared, so that copies of the callback work on one time stamp and the lambda can update
        // it without being mutable. The first sample runs from here to the end of the first frame.
        auto last = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
        auto previous = loop.afterFrame;
        loop.afterFrame = [&frameMs, last, previous, rs](int frame) {
            if (previous) previous(frame);
            const auto now = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - *last).count());
            *last = now;
            (void)rs;
        };
    }
    if (!opt.screenshot.empty()) {
        // Frames count from 0, so --frames 600 saves frame 599. With no limit, or 0, the run is
        // cut to one frame and frame 0 is saved.
        const int last = opt.frames > 0 ? opt.frames - 1 : 0;
        if (opt.frames <= 0) loop.frames = 1;
        render::RenderSystem* rs = renderSystem.get();
        loop.afterFrame = [rs, last, &opt, &status](int frame) {
            if (frame != last) return;
            std::string error;
            if (!rs->Renderer().SaveScreenshot(opt.screenshot, &error)) status = 1;
        };
    }
    // The screenshot callback has replaced the timing one by now, so no frame times would be
    // collected.
    if (opt.stats && !opt.screenshot.empty()) {
        std::cerr << "zarvic: --stats and --screenshot do not go together\n";
        return 2;
    }
    if (opt.headless) {
        status = std::max(status, engine::RunHeadless(eng, loop));
    } else {
        // std::max takes status by reference and reads it after the run, so a 1 stored by the
        // screenshot callback is kept.
        status = std::max(status, engine::RunWindowed(eng, *window, loop));
    }
    // With 600 samples the first 300 are dropped, the rest are sorted and tail[150] is the median.
    // The draw counts are read once after the loop and are not medians.
    if (opt.stats && frameMs.size() > 10) {
        // The later half: the city is built and the camera is on the road.
        std::vector<double> tail(frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
        std::sort(tail.begin(), tail.end());
        const auto& s = renderSystem->Renderer().GetFrameStats();
        std::cout << "frames " << frameMs.size() << ", median " << tail[tail.size() / 2] << " ms per frame, "
                  << s.drawCalls << " draw calls, " << s.instances << " instances (" << renderSystem->Renderer().Name()
                  << " renderer); " << s.views << " views, static objects " << s.staticVisible << " drawn and "
                  << s.staticCulled << " culled, cells " << s.cellsVisible << " of " << s.cellsTotal << " seen\n";
    }
    // The engine shuts down while the systems and the renderer still exist. Saving comes last, so
    // a setting changed during the teardown would still reach the file.
    eng.Shutdown();
    systems.DetachInterface();
    renderSystem.reset();  // before the window's context goes
    window.reset();
    settings.Save();
    return status;
}
