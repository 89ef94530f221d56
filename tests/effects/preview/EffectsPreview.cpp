// Shows the player's car burning nitro down a street of a city in a window: the flames at
// its tail pipes and the chase camera's wider view, with the HUD's nitro gauge draining.
//
//   effects_preview [--screenshot FILE] [--location N]
//
// With --screenshot it writes the frame a second into the burn and exits. Runs on fixed
// steps from a fixed seed, so every run shows the same frame. The profile lives in a
// temporary folder.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LocationScene.h"
#include "game/core/PlatformSystems.h"
#include "game/core/RuntimeConsoleConfig.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/localization/DTextSource.h"
#include "game/missions/LocationConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderSystem.h"

int main(int argc, char** argv) {
    std::string shot;
    int location = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (a == "--location" && i + 1 < argc) {
            location = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: effects_preview [--screenshot FILE] [--location 1..4]\n";
            return 2;
        }
    }

    char folder[] = "/tmp/zarvic-effects-XXXXXX";
    if (!mkdtemp(folder)) {
        std::cerr << "effects_preview: no temporary folder\n";
        return 1;
    }
    using engine::Application;
    Application::SetPersistentDataPath(folder);
    Application::SetConfigPath(folder);
    engine::Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
    engine::SettingsStore settings(std::filesystem::path(folder) / "settings.json");
    engine::SettingsStore::SetCurrent(&settings);

    engine::Random::InitState(7);  // the same start point every run
    engine::Engine eng(nullptr);   // fixed steps
    game::PlatformSystems systems(eng, true);
    engine::LoopOptions loop;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(loop, &error);
    if (!window) {
        std::cerr << "effects_preview: " << error << "\n";
        return 1;
    }
    std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
    if (!renderer) {
        std::cerr << "effects_preview: OpenGL 3.3 is needed\n";
        return 1;
    }
    auto renderSystem = std::make_unique<render::RenderSystem>(eng, std::move(renderer));
    systems.AttachInterface(*renderSystem);
    engine::Window* w = window.get();
    renderSystem->SetDrawableSizeSource([w] { return w->DrawableSize(); });

    const auto locations = game::LocationConfig::Load();
    const auto type = static_cast<game::TypeLocationEnum>(location);
    const game::LocationInformation* info = locations ? locations->Find(type) : nullptr;
    if (!info) {
        std::cerr << "effects_preview: no location " << location << " in the catalogue\n";
        return 1;
    }
    eng.Scenes().RegisterScene("Preview", [&](engine::Scene& scene) {
        const std::string language = game::DLocalizationManager::Instance()->Language();
        game::DataManager::Instance()->Init("MainProfile", true, std::make_shared<game::DefaultProfile>(), language);
        game::GameManager* gm = game::GameManager::Instance();
        gm->Init(false, game::StateGameEnum::Menu, "", 0.0f, game::RuntimeConsoleConfig::Load());
        gm->SetLocation(type);
        gm->SetGameMode(game::TypeModeEnum::FreeRide);
        game::LocationSceneOptions options;
        options.driveWithoutMission = true;
        game::BuildLocationScene(scene, *info, locations, options);
    });
    eng.Scenes().LoadScene(0);
    eng.Scenes().ProcessLoads();

    // Away from the start, then the nitro; the shot is taken a second into the burn.
    constexpr int kThrottle = 10;
    constexpr int kNitro = 100;
    constexpr int kShot = 160;
    int status = 0;
    render::RenderSystem* rs = renderSystem.get();
    loop.frames = shot.empty() ? -1 : kShot + 1;
    loop.afterFrame = [&](int frame) {
        auto& input = eng.GetInput();
        if (frame == 2 && game::GUIController::IsAwake()) {
            // A drive without a mission has nothing to load behind the cover.
            game::GUIController* gui = game::GUIController::Instance();
            if (auto* cover = gui->FoundScreen<game::ScreenFakeLoading>()) gui->HideScreen(*cover);
        }
        if (frame == kThrottle) input.SetKey(engine::Key::Up, true);
        if (frame == kNitro) input.SetKey(engine::Key::LeftShift, true);
        if (frame == kShot && !shot.empty() && !rs->Renderer().SaveScreenshot(shot, &error)) {
            std::cerr << "effects_preview: " << error << "\n";
            status = 1;
        }
    };
    status = std::max(status, engine::RunWindowed(eng, *window, loop));
    eng.Shutdown();
    systems.DetachInterface();
    renderSystem.reset();
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
