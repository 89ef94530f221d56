/*
 * Reads the bootstrap scene's switches and moves on to the next scene. Start needs the config in
 * place, then Run waits briefly and calls LoadNextScene, whichever way the skip switch is set.
 */
#include "game/ads/Bootstrapper.h"

#include "game/core/ConfigReader.h"

namespace game {

std::shared_ptr<const BootstrapperConfig> BootstrapperConfig::Load() {
    const auto json = Resources::LoadConfig("BootstrapperConfig");
    if (!json) return nullptr;
    auto config = std::make_shared<BootstrapperConfig>();
    const ConfigReader r(*json, "BootstrapperConfig");
    r.Read("_skipBootstrapperScene", config->_skipBootstrapperScene);
    r.Read("_initializeAdsWithFakeLoading", config->_initializeAdsWithFakeLoading);
    return config;
}

void Bootstrapper::Start() {
    if (!_bootstrapperConfig) {
        Log::Error("Error BootstrapperConfig is NULL");
        // Without a config the routine never starts, so this component loads no further scene.
        return;
    }
    StartRoutine(Run());
}

Routine Bootstrapper::Run() {
    co_await WaitSeconds(0.001f);
    co_await NextFrame{};
    if (!_bootstrapperConfig->SkipBootstrapperScene()) {
        // The advertising start-up is not part of this build yet: go on as if skipped.
        Log::Warning("Advertising start-up is not available; the bootstrap scene goes straight on");
    }
    LoadNextScene();
}

void Bootstrapper::LoadNextScene() {
    auto& scenes = engine::Engine::Get().Scenes();
    const Scene* active = GetGameObject().GetScene();
    // An object without a scene counts as being in scene 0, so scene 1 is loaded.
    scenes.LoadScene((active ? active->BuildIndex() : 0) + 1);
}

}  // namespace game
