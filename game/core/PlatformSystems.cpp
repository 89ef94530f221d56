#include "game/core/PlatformSystems.h"

#include "platform/audio/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"

namespace game {

struct PlatformSystems::Impl : engine::IEngineSystem {
    engine::Engine& engine;
    engine::SceneManager::Token sceneToken = 0;

    explicit Impl(engine::Engine& e) : engine(e) {}
    void Animate(float gameDelta, float realDelta) override {
        tween::TweenManager::Instance().Update(gameDelta, realDelta);
        audio::SoundManager::Instance().Update(realDelta);
    }
};

PlatformSystems::PlatformSystems(engine::Engine& engine, bool silentSound) : _impl(std::make_unique<Impl>(engine)) {
    audio::SoundManager::InstallInstance(audio::SoundManager::Create(silentSound));
    engine.AddSystem(_impl.get());
    _impl->sceneToken =
        engine.Scenes().SubscribeSceneLoaded([](engine::Scene&) { audio::SoundManager::Instance().OnSceneChanged(); });
}

PlatformSystems::~PlatformSystems() {
    _impl->engine.RemoveSystem(_impl.get());
    _impl->engine.Scenes().UnsubscribeSceneLoaded(_impl->sceneToken);
    tween::TweenManager::Instance().KillAll();
    audio::SoundManager::InstallInstance(nullptr);
}

}  // namespace game
