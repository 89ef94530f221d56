/*
 * Ties sound, physics, interface events, tweens and interface drawing to the lifetime of one
 * object. The constructor installs the sound manager and registers two engine systems, the event
 * system and Impl itself; the destructor takes them out again. Drawing is attached and detached
 * separately because it depends on a renderer.
 */
#include "game/core/PlatformSystems.h"

#include "platform/audio/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/EventSystem.h"

namespace game {

struct PlatformSystems::Impl : engine::IEngineSystem {
    engine::Engine& engine;
    engine::SceneManager::Token sceneToken = 0;
    std::unique_ptr<ui::EventSystem> events;
    std::unique_ptr<physics::PhysicsSystem> physics;
    std::unique_ptr<ui::CanvasRenderer> canvas;
    render::RenderSystem* renderSystem = nullptr;
    int overlayToken = 0;

    explicit Impl(engine::Engine& e) : engine(e) {}
    void Animate(float gameDelta, float realDelta) override {
        // Tweens receive both time steps, sound only the real one, so scaling game time does not
        // change the step given to sound.
        tween::TweenManager::Instance().Update(gameDelta, realDelta);
        audio::SoundManager::Instance().Update(realDelta);
    }
};

PlatformSystems::PlatformSystems(engine::Engine& engine, bool silentSound) : _impl(std::make_unique<Impl>(engine)) {
    // Installed first, since both Animate and the scene handler below reach it through Instance().
    audio::SoundManager::InstallInstance(audio::SoundManager::Create(silentSound));
    // Interface events are read first in the frame, before the game's own input handling.
    _impl->physics = std::make_unique<physics::PhysicsSystem>(engine);
    _impl->events = std::make_unique<ui::EventSystem>(&engine.GetInput());
    engine.AddSystem(_impl->events.get());
    engine.AddSystem(_impl.get());
    _impl->sceneToken =
        engine.Scenes().SubscribeSceneLoaded([](engine::Scene&) { audio::SoundManager::Instance().OnSceneChanged(); });
}

void PlatformSystems::AttachInterface(render::RenderSystem& renderSystem) {
    _impl->renderSystem = &renderSystem;
    _impl->canvas = std::make_unique<ui::CanvasRenderer>(renderSystem.Renderer());
    // The overlay keeps this bare pointer, so it must be removed before the canvas is destroyed;
    // DetachInterface works in that order.
    ui::CanvasRenderer* canvas = _impl->canvas.get();
    _impl->overlayToken = renderSystem.AddOverlay([canvas](render::IRenderer&, glm::ivec2 size) { canvas->Draw(size); });
}

void PlatformSystems::DetachInterface() {
    // A null renderer means nothing is attached, which lets the destructor repeat this call after
    // an explicit detach.
    if (_impl->renderSystem) _impl->renderSystem->RemoveOverlay(_impl->overlayToken);
    _impl->renderSystem = nullptr;
    _impl->canvas.reset();
}

// Systems leave the engine before their memory is freed, and the scene handler is unsubscribed
// before the sound manager it uses is uninstalled.
PlatformSystems::~PlatformSystems() {
    DetachInterface();
    _impl->engine.RemoveSystem(_impl->events.get());
    _impl->physics.reset();
    _impl->engine.RemoveSystem(_impl.get());
    _impl->engine.Scenes().UnsubscribeSceneLoaded(_impl->sceneToken);
    tween::TweenManager::Instance().KillAll();
    audio::SoundManager::InstallInstance(nullptr);
}

}  // namespace game
