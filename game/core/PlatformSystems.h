#pragma once
// Plugs the platform services that every frame needs into an engine: tweens and sound fades
// in the animate phase, music that does not persist stopped at scene changes. Headless runs
// get the silent sound back end.

#include <memory>

namespace engine {
class Engine;
}
namespace render {
class RenderSystem;
}

namespace game {

class PlatformSystems {
public:
    PlatformSystems(engine::Engine& engine, bool silentSound);
    ~PlatformSystems();
    PlatformSystems(const PlatformSystems&) = delete;
    // Draws the interface over the renderer's frame (call once the renderer exists).
    void AttachInterface(render::RenderSystem& renderSystem);
    // Before the renderer goes.
    void DetachInterface();
    PlatformSystems& operator=(const PlatformSystems&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace game
