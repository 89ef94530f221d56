// Zarvic: start-up wiring. Parses the command line, sets up folders, settings and the engine,
// registers the scenes and runs the frame loop.

#include <unistd.h>

#include <filesystem>
#include <iostream>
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

namespace {

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(argv0) : p;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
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
    if (!opt.configDir.empty()) Application::SetConfigPath(opt.configDir);
    if (opt.seed) engine::Random::InitState(*opt.seed);
    if (opt.headless) Application::SetOpenURLEnabled(false);
    engine::Resources::SetDataRoot(engine::Resources::FindDataRoot(ExecutablePath(argv[0])));

    engine::SettingsStore settings(Application::ConfigPath() / "settings.json");
    engine::SettingsStore::SetCurrent(&settings);

    engine::SystemClock systemClock;
    engine::Engine eng(opt.headless ? nullptr : &systemClock);
    game::PlatformSystems systems(eng, opt.headless);
    game::GameSceneOptions sceneOptions;
    sceneOptions.clearProfile = opt.freshProfile;
    game::RegisterGameScenes(eng.Scenes(), sceneOptions);
    eng.Scenes().LoadScene(0);
    eng.Scenes().ProcessLoads();

    engine::LoopOptions loop;
    loop.frames = opt.frames;
    int status = 0;
    if (opt.headless) {
        status = engine::RunHeadless(eng, loop);
    } else {
        std::string error;
        auto window = engine::Window::Create(loop, &error);
        if (!window) {
            std::cerr << "zarvic: " << error << "\n(use --headless to run without a display)\n";
            return 1;
        }
        status = engine::RunWindowed(eng, *window, loop);
    }
    eng.Shutdown();
    settings.Save();
    return status;
}
