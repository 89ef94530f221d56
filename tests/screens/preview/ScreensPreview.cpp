// Shows the race screens over a city in a window: the HUD in free ride and in a time attack,
// the countdown, pause, the fuel popup, and the win and fail screens, one after the other.
//
//   screens_preview [--screenshot PREFIX] [--location N]
//
// With --screenshot it writes PREFIX-<shot>.png at each stage and exits. The language follows
// the locale (LANG=ru_RU.UTF-8 for Russian). The profile lives in a temporary folder.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/car/CarController.h"
#include "game/car/screens/ScreenPopupFuel.h"
#include "game/city/CityController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LocationScene.h"
#include "game/core/PlatformSystems.h"
#include "game/core/RuntimeConsoleConfig.h"
#include "game/gui/GUIController.h"
#include "game/gui/VUIAnimator.h"
#include "game/localization/DTextSource.h"
#include "game/missions/LocationConfig.h"
#include "game/missions/screens/LocationInterface.h"
#include "game/missions/screens/Minimap.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/missions/screens/ScreenPause.h"
#include "game/missions/screens/ScreenWin.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

// Puts the animator back to state 0. A reference that no longer leads to an object is skipped, so
// callers pass the panel without a check.
void HidePanel(const engine::Ref<game::VUIAnimator>& animator) {
    if (game::VUIAnimator* a = animator.Get()) a->SetState(0);
}

// The frame is compared for equality with the loop's counter and the stages are taken one after
// the other, so a list must run in rising frame order: an entry whose frame has already passed
// would hold up those behind it.
struct Stage {
    int frame;
    const char* shot;  // written after this frame
};

}  // namespace

// Sets up the engine, window and scene, then runs the show from a hook after each frame. The
// result is 2 for bad arguments, 1 when set-up or a screenshot fails, and otherwise what the frame
// loop returns.
int main(int argc, char** argv) {
    std::string prefix;
    int location = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that comes last without its value fails both tests and ends in the usage
        // message.
        if (a == "--screenshot" && i + 1 < argc) {
            prefix = argv[++i];
        } else if (a == "--location" && i + 1 < argc) {
            // Text that is no number becomes 0 here; the catalogue lookup further down decides
            // whether the location exists.
            location = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: screens_preview [--screenshot PREFIX] [--location 1..4]\n";
            return 2;
        }
    }

    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/zarvic-screens-XXXXXX";
    if (!mkdtemp(folder)) {
        std::cerr << "screens_preview: no temporary folder\n";
        return 1;
    }
    using engine::Application;
    Application::SetPersistentDataPath(folder);
    Application::SetConfigPath(folder);
    engine::Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
    // Declared ahead of the engine and the systems, so it is destroyed after them and the pointer
    // given to SetCurrent stays valid while they go down.
    engine::SettingsStore settings(std::filesystem::path(folder) / "settings.json");
    engine::SettingsStore::SetCurrent(&settings);

    engine::Random::InitState(7);  // the same start point every run
    engine::Engine eng(nullptr);  // fixed steps, so every run shows the same frames
    game::PlatformSystems systems(eng, true);
    engine::LoopOptions loop;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(loop, &error);
    if (!window) {
        std::cerr << "screens_preview: " << error << "\n";
        return 1;
    }
    // Comes after the window because OpenGL functions need a current context.
    std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
    if (!renderer) {
        std::cerr << "screens_preview: OpenGL 3.3 is needed\n";
        return 1;
    }
    auto renderSystem = std::make_unique<render::RenderSystem>(eng, std::move(renderer));
    systems.AttachInterface(*renderSystem);
    // The lambda holds a plain pointer, so the render system must be gone before the window is;
    // the teardown at the end keeps that order.
    engine::Window* w = window.get();
    renderSystem->SetDrawableSizeSource([w] { return w->DrawableSize(); });

    const auto locations = game::LocationConfig::Load();
    // The cast takes any integer, so Find is the real range check. A catalogue that did not load
    // ends in the same message.
    const auto type = static_cast<game::TypeLocationEnum>(location);
    const game::LocationInformation* info = locations ? locations->Find(type) : nullptr;
    if (!info) {
        std::cerr << "screens_preview: no location " << location << " in the catalogue\n";
        return 1;
    }
    // Lives outside the scene builder because the frame hook uses these pointers long after the
    // builder has returned.
    game::LocationInterface ui;
    // Registering does not build anything yet. The builder runs when the scene is loaded and fills
    // ui by reference, which is why the pointers are tested after ProcessLoads.
    eng.Scenes().RegisterScene("Preview", [&](engine::Scene& scene) {
        const std::string language = game::DLocalizationManager::Instance()->Language();
        game::DataManager::Instance()->Init("MainProfile", true, std::make_shared<game::DefaultProfile>(), language);
        game::GameManager* gm = game::GameManager::Instance();
        gm->Init(false, game::StateGameEnum::Menu, "", 0.0f, game::RuntimeConsoleConfig::Load());
        // Location and mode are set before the scene is built, so that code run during the build
        // already finds them.
        gm->SetLocation(type);
        gm->SetGameMode(game::TypeModeEnum::FreeRide);
        game::LocationSceneOptions options;
        options.driveWithoutMission = true;
        game::BuildLocationScene(scene, *info, locations, options);
        // The scene brings its interface; pick its screens up.
        ui.gui = engine::FindObjectOfType<game::GUIController>(true);
        ui.hud = engine::FindObjectOfType<game::ScreenGame>(true);
        ui.pause = engine::FindObjectOfType<game::ScreenPause>(true);
        ui.win = engine::FindObjectOfType<game::ScreenWin>(true);
        ui.fuelPopup = engine::FindObjectOfType<game::ScreenPopupFuel>(true);
        ui.minimap = ui.hud ? ui.hud->GetMinimap() : nullptr;
    });
    eng.Scenes().LoadScene(0);
    eng.Scenes().ProcessLoads();
    if (!ui.gui || !ui.hud || !ui.pause || !ui.win || !ui.fuelPopup || !ui.minimap) {
        std::cerr << "screens_preview: the location scene has no race interface\n";
        return 1;
    }

    // Most shots trail the step that prepares them by 68 to 95 frames: the pause of frame 472 is
    // taken at 540, the popup of 545 at 620, the fail screen of 725 at 820. When a frame in the
    // script below moves, its shot has to move with it.
    const std::vector<Stage> stages = {{100, "countdown"}, {192, "go"}, {330, "hud"}, {470, "race"}, {540, "pause"},
                                       {620, "fuel"}, {720, "win"}, {820, "fail"}};
    std::size_t next = 0;
    int status = 0;
    render::RenderSystem* rs = renderSystem.get();
    // With a prefix the limit is 820 + 1 = 821 frames, enough to reach the last shot when frames
    // count from 0.
    loop.frames = prefix.empty() ? -1 : stages.back().frame + 1;
    // The script goes by exact frame numbers, and later steps rely on earlier ones: each screen is
    // closed by the step that opens the next.
    loop.afterFrame = [&](int frame) {
        game::GameManager* gm = game::GameManager::Instance();
        auto& input = eng.GetInput();
        if (frame == 2) {
            // The drive has begun at once; hold it for the countdown as a mission does.
            game::DataManager::Instance()->SetMoney(1250);
            gm->SetStateGame(game::StateGameEnum::Pause);
            HidePanel(ui.hud->fuelAnimator);  // as before the first start
            // The state goes back to Game from the callback and not at a fixed frame, so the start
            // follows the countdown's own length.
            game::ShowStartRace([] { game::GameManager::Instance()->SetStateGame(game::StateGameEnum::Game); });
        }
        // The key stays down until frame 472, through the go, hud and race shots.
        if (frame == 186) input.SetKey(engine::Key::Up, true);
        if (frame == 200) {
            // With no car in the scene the show goes on, without the extra nitro and the map
            // target.
            if (auto* cars = engine::FindObjectOfType<game::CarController>()) {
                if (game::ICarPhysics* car = cars->CurrentCarPhysics()) car->AddNitro(65.0f);
                // A target down the street for the map to mark.
                if (engine::Transform* t = cars->CurrentCarTransform()) {
                    // Worked out once and captured by value, so the mark stays at one point in the
                    // world while the car moves. 140 ahead and 30 to the right is about 143 away.
                    const glm::vec3 target = t->Position() + t->Forward() * 140.0f + t->Right() * 30.0f;
                    ui.minimap->targetSource = [target] { return std::optional<glm::vec3>(target); };
                }
            }
        }
        if (frame == 335) {
            // A time attack: the countdown bar a third full and the route almost half done.
            gm->SetGameMode(game::TypeModeEnum::Career);
            // Mode and race type are in place before the timer and progress are initialised, so
            // those calls can already see a time attack.
            ui.hud->currentTypeRace = [] { return game::TypeRaceEnum::TimeAttack; };
            gm->SetStateGame(game::StateGameEnum::Pause);
            HidePanel(ui.hud->fuelAnimator);  // no tank to watch in a time attack
            ui.hud->InitTimer(30.0f);
            ui.hud->InitProgress();
            gm->SetStateGame(game::StateGameEnum::Game);
            // The viewers are fed by hand, as the scene runs without a mission: 11 of 30 is about
            // 0.37 of the bar.
            ui.hud->timerViewer.OnTimerChange(11.0f, 30.0f);
            ui.hud->progressViewer.OnProgressChange(46.0f);
        }
        if (frame == 472) {
            input.SetKey(engine::Key::Up, false);
            ui.hud->Pause();
        }
        if (frame == 545) {
            ui.pause->Continue();
            // The fuel is lowered before the popup opens, so the level is already in the profile
            // when the popup appears.
            game::DataManager::Instance()->SetFuel(0.35f, false);
            game::ShowFuelPopup(true, [] {});
        }
        if (frame == 625) {
            ui.gui->HideScreen(*ui.fuelPopup);
            gm->SetStateGame(game::StateGameEnum::Pause);
            game::MissionInformation mission;
            mission._keyNameMission = "mission_loc1_2_title";
            mission._rewardMission = 120;
            mission._xpReward = 40;
            // The mission is a local of this frame's call, so the lambda keeps its own copy for
            // whenever the screen asks. Both sources are set before ShowWin.
            ui.win->currentMissionInfo = [mission] { return std::optional<game::MissionInformation>(mission); };
            ui.win->timePlayer = [] { return 83.46f; };
            game::ShowWin();
        }
        if (frame == 725) {
            ui.gui->HideScreen(*ui.win);
            game::ShowFail();
        }
        if (next < stages.size() && frame == stages[next].frame) {
            if (!prefix.empty()) {
                const std::string path = prefix + "-" + stages[next].shot + ".png";
                // A shot that cannot be written marks the run as failed, but the remaining shots
                // are still tried.
                if (!rs->Renderer().SaveScreenshot(path, &error)) {
                    std::cerr << "screens_preview: " << error << "\n";
                    status = 1;
                }
            }
            // Advances without a prefix too, so the stages keep step with the frames in both
            // modes.
            ++next;
        }
    };
    // std::max takes its arguments by reference, so status is read after the loop has run and a
    // failure recorded by the hook survives a loop result of 0.
    status = std::max(status, engine::RunWindowed(eng, *window, loop));
    // The order matters: the engine shuts down while rendering still exists, the interface lets go
    // of the render system before that is destroyed, and the window goes last.
    eng.Shutdown();
    systems.DetachInterface();
    renderSystem.reset();
    window.reset();
    // The error_code form does not throw on a file system error, so a folder that resists deletion
    // leaves the exit status alone.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
