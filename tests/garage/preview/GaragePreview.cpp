// The real game in a window, walked through the garage: the menu, the car screen with the first
// car and its paint, a car for sale with its price, a car of the daily rewards, the most
// expensive car, then a car bought and painted in two colours, and the camera dragged up
// mid-orbit.
//
//   garage_preview [--screenshot PREFIX] [--size WxH]
//
// With --screenshot it writes PREFIX-<stage>.png for each stage and exits. The language follows
// the locale (LANG=ru_RU.UTF-8 for Russian). Profile and settings live in a temporary folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/car/GarageController.h"
#include "game/car/screens/ColorButton.h"
#include "game/car/screens/ScreenCars.h"
#include "game/core/DataManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/PlatformSystems.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"

namespace {

// Steps run strictly in order, one at a time. A step's action and its shot happen in the same
// callback, so a change that needs frames to settle is split in two: one step acts, and the next
// waits (70 frames, say) and only then takes the picture.
struct Step {
    int wait;                      // frames after the previous step
    std::function<void()> action;  // may be empty
    const char* shot;              // written after the action's frames, or none
};

// IsAwake is asked first because these helpers also run before the first scene has created the
// controller. Callers get null then and have to check for it.
game::GUIController* Gui() { return game::GUIController::IsAwake() ? game::GUIController::Instance() : nullptr; }

game::ScreenCars* Cars() {
    game::GUIController* gui = Gui();
    return gui ? gui->FoundScreen<game::ScreenCars>() : nullptr;
}

// Presses the paint button directly, without the pointer. A missing cars screen, an index past the
// end of the list or an empty slot makes it do nothing. A negative index is not checked.
void PressColor(int index) {
    game::ScreenCars* cars = Cars();
    if (!cars || index >= static_cast<int>(cars->_colorButtons.size())) return;
    if (game::ColorButton* b = cars->_colorButtons[static_cast<std::size_t>(index)].Get()) b->_selectButton->Press();
}

// The script's starting signal. It needs both the menu object after its first Start and a shown
// bottom bar, so the first steps can use Gui() and the bottom bar without checking for null.
bool MenuUp() {
    auto* menu = engine::FindObjectOfType<game::MainMenuGame>();
    game::GUIController* gui = Gui();
    auto* bottom = gui ? gui->FoundScreen<game::ScreenBottom>() : nullptr;
    return menu && menu->StartCount() == 1 && bottom && bottom->IsShowed();
}

}  // namespace

int main(int argc, char** argv) {
    std::string prefix;
    engine::LoopOptions loop;
    // An option without its value falls through to the usage text. The size must give both
    // numbers: "800x600" makes sscanf return 2, while "800" gives 1 and ends in the usage text
    // with exit code 2.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            prefix = argv[++i];
        } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &loop.width, &loop.height) == 2) {
            ++i;
        } else {
            std::cerr << "usage: garage_preview [--screenshot PREFIX] [--size WxH]\n";
            return 2;
        }
    }
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/zarvic-garage-XXXXXX";
    if (!mkdtemp(folder)) {
        std::cerr << "garage_preview: no temporary folder\n";
        return 1;
    }
    using engine::Application;
    // The paths and settings are in place before the engine exists, so the run starts from an
    // empty profile and leaves the player's own one alone.
    Application::SetPersistentDataPath(folder);
    Application::SetConfigPath(folder);
    engine::Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
    engine::SettingsStore settings(std::filesystem::path(folder) / "settings.json");
    // Only the address is handed over. The store is declared before the engine, so it is also
    // destroyed after it.
    engine::SettingsStore::SetCurrent(&settings);
    settings.SetInt("singIn", 1);           // no sign-in attempt from the bottom bar
    settings.SetInt("FirstAppLoading", 1);  // a returning player

    engine::SystemClock clock;
    engine::Engine eng(&clock);
    game::PlatformSystems systems(eng, false);
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(loop, &error);
    if (!window) {
        std::cerr << "garage_preview: " << error << "\n";
        return 1;
    }
    std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
    if (!renderer) {
        std::cerr << "garage_preview: OpenGL 3.3 is needed\n";
        return 1;
    }
    auto renderSystem = std::make_unique<render::RenderSystem>(eng, std::move(renderer));
    systems.AttachInterface(*renderSystem);
    // The size source keeps this raw pointer, so the window has to outlive the render system. The
    // release order at the end of main depends on that.
    engine::Window* w = window.get();
    renderSystem->SetDrawableSizeSource([w] { return w->DrawableSize(); });
    game::RegisterGameScenes(eng.Scenes(), {});
    eng.Scenes().LoadScene(0);
    eng.Scenes().ProcessLoads();

    // Pages count from zero while the shot names count from one: page 7 is car8, page 8 is car9
    // and page 3 is car4. The money comes first because BuyCar needs it later.
    const std::vector<Step> steps = {
        {1, [] { game::DataManager::Instance()->SetMoney(100000); }, nullptr},
        {90, nullptr, "menu"},
        {2, [] { Gui()->FoundScreen<game::ScreenBottom>()->OnCarsButton(); }, nullptr},
        {70, nullptr, "car1_paint"},
        {2, [] { Cars()->NextCar(); }, nullptr},
        {70, nullptr, "car2_for_sale"},
        {2, [] { Cars()->SetCurrentPage(7); }, nullptr},
        {70, nullptr, "car8_daily_reward"},
        {2, [] { Cars()->SetCurrentPage(8); }, nullptr},
        {70, nullptr, "car9_for_sale"},
        {2, [] { Cars()->SetCurrentPage(3); }, nullptr},
        {40, [] { Cars()->BuyCar(); }, nullptr},
        {70, nullptr, "car4_bought"},
        {2, [] { PressColor(4); }, nullptr},
        {40, nullptr, "car4_yellow"},
        {2, [] { PressColor(1); }, nullptr},
        {40, nullptr, "car4_blue"},
        // A drag up and to the side over the showroom, held mid-way.
        {2, [] {
             // The position is set before the button goes down, so the drag starts at (640, 330)
             // and not wherever the pointer was. The next two steps move it to (760, 470), and the
             // button stays down until orbit_drag has been taken.
             engine::InputState& in = engine::Input::State();
             in.SetPointerPosition({640, 330});
             in.SetPointerButton(0, true);
         },
         nullptr},
        {2, [] { engine::Input::State().SetPointerPosition({660, 360}); }, nullptr},
        {2, [] { engine::Input::State().SetPointerPosition({760, 470}); }, nullptr},
        {40, nullptr, "orbit_drag"},
        {2, [] { engine::Input::State().SetPointerButton(0, false); }, nullptr},
        {150, nullptr, "orbit_auto"},
    };

    // Becomes 1 when a screenshot can't be written. The remaining stages still run.
    int status = 0;
    render::RenderSystem* rs = renderSystem.get();
    std::size_t next = 0;
    int countdown = -1;
    bool started = false;
    loop.frames = -1;
    // Captures main's locals by reference, which works because the callback is called only from
    // RunWindowed, while they are all alive.
    loop.afterFrame = [&](int) {
        if (!started) {
            if (!MenuUp()) return;
            started = true;
            // The countdown starts on the frame the menu is ready and is lowered on that same
            // frame, so the first step, with a wait of 1, runs at once.
            countdown = steps.front().wait;
        }
        // The test for the end comes first, so nothing is counted down after the last step. With a
        // wait of 90, 89 callbacks return here and the 90th runs the step.
        if (next >= steps.size() || --countdown > 0) return;
        const Step& step = steps[next];
        if (step.action) step.action();
        if (step.shot && !prefix.empty()) {
            const std::string path = prefix + "-" + step.shot + ".png";
            if (!rs->Renderer().SaveScreenshot(path, &error)) {
                std::cerr << "garage_preview: " << error << "\n";
                status = 1;
            }
        }
        ++next;
        if (next < steps.size()) {
            // Without a screenshot prefix nothing quits after the last step, and the window stays
            // open for use by hand.
            countdown = steps[next].wait;
        } else if (!prefix.empty()) {
            Application::Quit();
        }
    };
    // The larger code wins, so a failed screenshot is still reported when the loop itself returns
    // 0.
    status = std::max(status, engine::RunWindowed(eng, *window, loop));
    // The engine shuts down while the interface is still attached. The render system then goes
    // before the window, because it holds the window pointer and its OpenGL renderer needs the
    // window's context.
    eng.Shutdown();
    systems.DetachInterface();
    renderSystem.reset();
    window.reset();
    // With an error code remove_all reports failure instead of throwing, so a folder that can't be
    // removed doesn't change the exit status.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
