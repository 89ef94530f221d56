#include "tests/support/GameFixture.h"

#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/render/NullRenderer.h"

namespace testing_support {

GameFixture::GameFixture() {
    engine::Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
    engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetDevelopmentBuild(false);
    game::MainMenuGame::ResetRunState();
    game::GameManager::IsFirstStart = false;
    _systems = std::make_unique<game::PlatformSystems>(Eng(), true);
    _render = std::make_unique<render::RenderSystem>(Eng(), std::make_unique<render::NullRenderer>());
    _systems->AttachInterface(*_render);
}

GameFixture::~GameFixture() {
    _systems->DetachInterface();
    _render.reset();
    _systems.reset();
    engine::Application::ClearSystemLanguageOverride();
    engine::Application::SetDevelopmentBuild(ZARVIC_DEVELOPMENT_BUILD != 0);
}

void GameFixture::BootGame(bool clearProfile) {
    game::GameSceneOptions options;
    options.clearProfile = clearProfile;
    engine::Random::InitState(20261223);  // the same run every time
    game::RegisterGameScenes(Eng().Scenes(), options);
    Eng().Scenes().LoadScene(0);
    Eng().Scenes().ProcessLoads();
}

}  // namespace testing_support
