// Shows the menu's lobbies in a window over the menu backdrop, one after the other: the career
// lobby (two missions of the first city done, the others locked), the free-ride lobby with a
// city chosen, the mission screen, and the unlock popup.
//
//   lobby_preview [--screenshot PREFIX] [--size WxH]
//
// With --screenshot it writes PREFIX-career.png, -freeride, -mission and -unlock and exits.
// The language follows the locale (LANG=ru_RU.UTF-8 for Russian). The profile lives in a
// temporary folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/core/PlatformSystems.h"
#include "game/core/RuntimeConsoleConfig.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/gui/MenuBackdrop.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenTop.h"
#include "game/localization/DTextSource.h"
#include "game/missions/LocationConfig.h"
#include "game/missions/LocationController.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionsConfig.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/LocationThumbnails.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/screens/ScreenLobbyFreeRide.h"
#include "game/missions/screens/ScreenMission.h"
#include "game/missions/screens/ScreenPopupUnlockLocation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {

// One screenshot to take. Entries have to be in rising frame order, since the loop waits for the
// next one by exact frame number and would stick at an entry whose frame has passed.
struct Stage {
    int frame;
    const char* shot;  // written after this frame
};

// Finds a lobby's card by its city so that the script below can press it; null if the lobby has no
// card for that city.
game::LocationButton* Card(const game::ScreenLobby& lobby, game::TypeLocationEnum location) {
    for (const auto& b : lobby.locationButtons) {
        if (b && b->TypeLocation() == location) return b.Get();
    }
    return nullptr;
}

}  // namespace

// Sets up a throwaway profile, builds the menu inside a scene callback, then plays a fixed script
// keyed to frame numbers. Returns 2 for bad arguments, 1 if setup or a screenshot fails.
int main(int argc, char** argv) {
    std::string prefix;
    engine::LoopOptions loop;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            prefix = argv[++i];
        } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &loop.width, &loop.height) == 2) {
            // Skips the value that sscanf has just read. Both numbers are required: "640x" yields
            // one, so it falls through to the usage message.
            ++i;
        } else {
            std::cerr << "usage: lobby_preview [--screenshot PREFIX] [--size WxH]\n";
            return 2;
        }
    }

    // mkdtemp writes the generated name over the six X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/zarvic-lobby-XXXXXX";
    if (!mkdtemp(folder)) {
        std::cerr << "lobby_preview: no temporary folder\n";
        return 1;
    }
    using engine::Application;
    // The paths are set before the settings store and the profile are created, so both end up in
    // the temporary folder and go away with it.
    Application::SetPersistentDataPath(folder);
    Application::SetConfigPath(folder);
    engine::Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
    engine::SettingsStore settings(std::filesystem::path(folder) / "settings.json");
    engine::SettingsStore::SetCurrent(&settings);
    settings.SetInt("singIn", 1);  // no sign-in attempt from the bottom bar

    engine::Engine eng(nullptr);
    game::PlatformSystems systems(eng, true);
    std::string error;
    // OpenGL calls need a context, so the window is created before the renderer.
    std::unique_ptr<engine::Window> window = engine::Window::Create(loop, &error);
    if (!window) {
        std::cerr << "lobby_preview: " << error << "\n";
        return 1;
    }
    std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
    if (!renderer) {
        std::cerr << "lobby_preview: OpenGL 3.3 is needed\n";
        return 1;
    }
    auto renderSystem = std::make_unique<render::RenderSystem>(eng, std::move(renderer));
    systems.AttachInterface(*renderSystem);
    engine::Window* w = window.get();
    // The callback holds a bare pointer to the window. The window therefore has to outlive the
    // render system, which decides the order of the resets at the end.
    renderSystem->SetDrawableSizeSource([w] { return w->DrawableSize(); });

    game::GUIController* gui = nullptr;
    game::ScreenBottom* bottom = nullptr;
    game::ScreenLobbyCareer* career = nullptr;
    game::ScreenLobbyFreeRide* freeRide = nullptr;
    game::ScreenMission* mission = nullptr;
    game::ScreenPopupUnlockLocation* popup = nullptr;
    // Runs when the scene loads, not here. It fills the pointers declared above through reference
    // captures, and the frame script uses them later.
    eng.Scenes().RegisterScene("Preview", [&](engine::Scene&) {
        const std::string language = game::DLocalizationManager::Instance()->Language();
        game::DataManager* dm = game::DataManager::Instance();
        dm->Init("MainProfile", true, std::make_shared<game::DefaultProfile>(), language);
        game::GameManager::Instance()->Init(false, game::StateGameEnum::Menu, "", 0.0f, game::RuntimeConsoleConfig::Load());

        auto* menu = engine::GameObject::Create("MainMenuGame")->AddComponent<game::MainMenuGame>();
        // The game state manager starts the menu root at the end of the first frame, which
        // hands the catalogue to its mission controller.
        menu->_missionsConfig = game::MissionsConfig::Load();
        menu->_missionController = engine::GameObject::Create("MissionController")->AddComponent<game::MissionController>();
        engine::GameObject::Create("MenuBackdrop")->AddComponent<game::MenuBackdrop>();

        ui::Canvas* canvas = ui::CreateCanvas("MenuCanvas");
        engine::Transform& root = canvas->GetTransform();
        engine::GameObject* controllerObject = engine::GameObject::Create("GUIController");
        // The object stays off while the root and the screen list are filled in, so that the
        // controller does not start up with an empty list; it is switched on once the screens are
        // built.
        controllerObject->SetActive(false);
        gui = controllerObject->AddComponent<game::GUIController>();
        gui->screensRoot = &canvas->GetGameObject();
        game::ScreenTop* top = game::ScreenTop::Build(root);
        bottom = game::ScreenBottom::Build(root);
        career = game::ScreenLobbyCareer::Build(root);
        freeRide = game::ScreenLobbyFreeRide::Build(root);
        mission = game::ScreenMission::Build(root);
        popup = game::ScreenPopupUnlockLocation::Build(root);
        for (game::GUIScreen* s : std::initializer_list<game::GUIScreen*>{top, bottom, career, freeRide, mission, popup}) {
            gui->currentScreens.emplace_back(s);
        }
        game::CustomToast::Build(root);
        controllerObject->SetActive(true);
        game::RegisterLocationThumbnails();
    });
    eng.Scenes().LoadScene(0);
    eng.Scenes().ProcessLoads();
    // The pointers are still null if the scene callback did not run, and the frame script would
    // dereference them.
    if (!gui || !bottom || !career || !freeRide || !mission || !popup) {
        std::cerr << "lobby_preview: the menu screens were not built\n";
        return 1;
    }

    // The frames leave time for the animations and fall before the next change: the career shot at
    // 70 comes before its lobby is left at 75, free ride at 150 follows the press at 120, the
    // mission at 230 follows 200, and the popup at 310 follows 270.
    const std::vector<Stage> stages = {{70, "career"}, {150, "freeride"}, {230, "mission"}, {310, "unlock"}};
    std::size_t next = 0;
    int status = 0;
    render::RenderSystem* rs = renderSystem.get();
    // Without screenshots the count is -1 and the script sets no end. With them it is 310 + 1 =
    // 311, so that the frame of the last shot is still run.
    loop.frames = prefix.empty() ? -1 : stages.back().frame + 1;
    loop.afterFrame = [&](int frame) {
        // Waits until the menu root has started and passed on the mission catalogue, because the
        // lobbies build their cards from both catalogues. The progress and money are set first, so
        // the screens come up with them.
        if (frame == 2) {
            game::DataManager* dm = game::DataManager::Instance();
            dm->CompletedMission(game::TypeLocationEnum::Location1, 1, false);  // two missions done
            dm->SetMoney(1250);
            auto* locations = engine::GameObject::Create("LocationController")->AddComponent<game::LocationController>();
            locations->initLobbyFreeRide = [freeRide](game::LocationController& c) { freeRide->Init(c); };
            locations->initLobbyCareer = [career](game::LocationController& c) { career->Init(c); };
            locations->Init(game::LocationConfig::Load());
            if (auto* top = gui->FoundScreen<game::ScreenTop>()) gui->ShowScreen(*top, false);
            gui->ShowScreen(*bottom, false);
        }
        if (frame == 10) bottom->OnCareerButton();
        if (frame == 75) {
            if (auto* top = gui->FoundScreen<game::ScreenTop>()) top->HideLastScreen();
            // Opened after the career shot, which still shows this city locked, and before the
            // press at frame 120, which would otherwise bring up the popup instead of choosing the
            // city.
            game::DataManager::Instance()->UnlockLocation(game::TypeLocationEnum::Location3, false);
        }
        if (frame == 90) bottom->OnFreeRideButton();
        if (frame == 120) Card(*freeRide, game::TypeLocationEnum::Location3)->selectButton->Press();
        if (frame == 155) {
            if (auto* top = gui->FoundScreen<game::ScreenTop>()) top->HideLastScreen();
        }
        if (frame == 170) bottom->OnCareerButton();
        // Location1 is open in the default profile, so this press leads to the mission screen.
        if (frame == 200) Card(*career, game::TypeLocationEnum::Location1)->selectButton->Press();
        if (frame == 235) {
            if (auto* top = gui->FoundScreen<game::ScreenTop>()) top->HideLastScreen();
        }
        // Back in the career lobby since frame 235. Location2 has been left locked throughout, so
        // the same kind of press now brings up the unlock popup.
        if (frame == 270) Card(*career, game::TypeLocationEnum::Location2)->selectButton->Press();
        if (next < stages.size() && frame == stages[next].frame) {
            if (!prefix.empty()) {
                const std::string path = prefix + "-" + stages[next].shot + ".png";
                // A failed shot is reported and remembered in status, but the script goes on and
                // tries the remaining ones.
                if (!rs->Renderer().SaveScreenshot(path, &error)) {
                    std::cerr << "lobby_preview: " << error << "\n";
                    status = 1;
                }
            }
            ++next;
        }
    };
    // The frame script may set status while the loop runs. std::max takes its arguments by
    // reference and reads them after RunWindowed has returned, so a failed screenshot still counts
    // when the loop itself returns 0.
    status = std::max(status, engine::RunWindowed(eng, *window, loop));
    // The engine goes first, while the interface is still attached, then the render system, and
    // the window last because the renderer and the size callback depend on it.
    eng.Shutdown();
    systems.DetachInterface();
    renderSystem.reset();
    window.reset();
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be removed leaves the exit
    // status as it is.
    std::filesystem::remove_all(folder, ec);
    return status;
}
