/*
 * Starts the load of the next scene from a coroutine and turns its progress into a bar value. The
 * start scene goes to the menu; the loading scene takes state and location from GameManager and
 * finds the scene name in the catalogue. Update, shared by both, reads the load only while
 * asyncLoad is held.
 */
#include "game/core/LoadingScenes.h"

#include "game/core/GameManager.h"

namespace game {

void LoadingStartScene::Awake() {
    if (GameObject* panel = _panelBack.Get()) panel->SetActive(true);
}

void LoadingStartScene::Start() {
    _panelAlpha = 1.0f;
    StartRoutine(LoadRoutine());
}

void LoadingStartScene::Update() {
    // A load that is half done gives 0.5 * 0.6 = 0.3.
    if (asyncLoad) _progress = asyncLoad->Progress() * 0.6f;
}

Routine LoadingStartScene::LoadRoutine() {
    co_await WaitSeconds(0.001f);
    co_await NextFrame{};
    _progress = 0.0f;
    asyncLoad = engine::Engine::Get().Scenes().LoadSceneAsync(MENU_SCENE_NAME);
    co_await NextFrame{};
    _progress = 0.0f;
    asyncLoad.reset();
}

void LoadingScene::Start() {
    _panelAlpha = 1.0f;
    StartRoutine(LoadRoutine());
}

Routine LoadingScene::LoadRoutine() {
    co_await NextFrame{};
    _progress = 0.0f;
    std::string target = MENU_SCENE_NAME;
    if (GameManager::IsAwake() && GameManager::Instance()->CurrentStateGame() != StateGameEnum::Menu) {
        const TypeLocationEnum location = GameManager::Instance()->CurrentTypeLocation();
        const LocationInformation* info = _locationConfig ? _locationConfig->Find(location) : nullptr;
        if (!info) {
            // The routine ends after this message without asking for another scene.
            Log::Error("The location catalogue has no entry for " + std::string(EnumName(location)) +
                       "; the location cannot be loaded");
            co_return;
        }
        target = info->_sceneLocation;
    }
    if (target.empty()) co_return;
    asyncLoad = engine::Engine::Get().Scenes().LoadSceneAsync(target);
    co_await NextFrame{};
    _progress = 0.0f;
    asyncLoad.reset();
    // The hook serves one arrival only, so it is armed again for the target scene.
    GameManager::Instance()->ActivateSimpleGameOnScene();
}

}  // namespace game
