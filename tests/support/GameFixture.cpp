/*
 * Adds the game's systems and a render system with a null renderer to the headless engine, and
 * feeds it input as a player would. Clicks and key presses set the input state and run frames in
 * between, so the game sees a press and its release in separate frames. The destructor undoes the
 * set-up before the base class drops the engine.
 */
#include "tests/support/GameFixture.h"

#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

GameFixture::GameFixture() {
    engine::Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
    engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetDevelopmentBuild(false);
    // These are static and would otherwise carry over from an earlier test in the same process.
    game::MainMenuGame::ResetRunState();
    game::GameManager::IsFirstStart = false;
    _systems = std::make_unique<game::PlatformSystems>(Eng(), true);
    _render = std::make_unique<render::RenderSystem>(Eng(), std::make_unique<render::NullRenderer>());
    _systems->AttachInterface(*_render);
}

GameFixture::~GameFixture() {
    // Detaching comes first, while the render system that was attached still exists.
    _systems->DetachInterface();
    _render.reset();
    _systems.reset();
    engine::Application::ClearSystemLanguageOverride();
    engine::Application::SetDevelopmentBuild(ZARVIC_DEVELOPMENT_BUILD != 0);
}

void GameFixture::BootGame(bool clearProfile) {
    game::GameSceneOptions options;
    options.clearProfile = clearProfile;
    // Seeded before the scenes are registered and loaded, so random draws made while they are
    // built repeat as well.
    engine::Random::InitState(20261223);  // the same run every time
    game::RegisterGameScenes(Eng().Scenes(), options);
    Eng().Scenes().LoadScene(0);
    Eng().Scenes().ProcessLoads();
}

bool GameFixture::ClickOn(const engine::GameObject& element) {
    auto& go = const_cast<engine::GameObject&>(element);
    ui::RectTransform* rt = ui::RectTransform::Of(go);
    // A new element may need a frame before it is laid out; until then the click is refused and no
    // input is sent.
    if (!go.ActiveInHierarchy() || !rt || !rt->IsLaidOut()) return false;
    // The click lands on position plus half the size: a rectangle at (100, 40) of size (200, 60)
    // is hit at (200, 70).
    const ui::Rect r = rt->ScreenRect();
    auto& in = Eng().GetInput();
    // The event system works in drawable pixels; headless they are the window's.
    in.SetPointerPosition(r.position + r.size * 0.5f);
    Frames(1);
    in.SetPointerButton(0, true);
    Frames(1);
    in.SetPointerButton(0, false);
    Frames(1);
    return true;
}

void GameFixture::PressKey(engine::Key key) {
    auto& in = Eng().GetInput();
    in.SetKey(key, true);
    Frames(1);
    in.SetKey(key, false);
    Frames(1);
}

void GameFixture::PressPad(engine::GamepadButton button) {
    auto& in = Eng().GetInput();
    // The pad stays connected after the call.
    in.SetGamepadConnected(true);
    in.SetGamepadButton(button, true);
    Frames(1);
    in.SetGamepadButton(button, false);
    Frames(1);
}

}  // namespace testing_support
