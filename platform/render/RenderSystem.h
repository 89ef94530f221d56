#pragma once
// The renderer in the frame: an engine system that draws every enabled camera and mesh
// renderer of the loaded scenes, then the interface overlay. One instance is current at a
// time; components register with it when enabled and leave when disabled.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/IRenderer.h"

namespace render {

class MeshRenderer;
class CameraComponent;

class RenderSystem final : public engine::IEngineSystem {
public:
    RenderSystem(engine::Engine& engine, std::unique_ptr<IRenderer> renderer);
    ~RenderSystem() override;

    static RenderSystem* Current();
    IRenderer& Renderer() { return *_renderer; }

    // Where the frame goes; the windowed loop points it at the window's drawable size.
    void SetDrawableSizeSource(std::function<glm::ivec2()> source) { _size = std::move(source); }
    glm::ivec2 DrawableSize() const { return _size ? _size() : glm::ivec2(1280, 720); }

    // Shared meshes by name, uploaded once: Mesh("box", [] { return Box(...); }).
    MeshId Mesh(const std::string& name, const std::function<MeshData()>& build);

    // The overlay (interface) is drawn by these, in order, after the 3D views.
    using OverlayHook = std::function<void(IRenderer&, glm::ivec2 drawableSize)>;
    int AddOverlay(OverlayHook hook);
    void RemoveOverlay(int token);

    void Render() override;
    void SceneUnloading(engine::Scene& scene) override;

    // Registration, used by the components.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(CameraComponent* c);
    void QueueStatic(MeshRenderer* r);
    void Remove(CameraComponent* c);
    std::size_t MeshRendererCount() const { return _meshes.size(); }

private:
    engine::Engine& _engine;
    std::unique_ptr<IRenderer> _renderer;
    std::function<glm::ivec2()> _size;
    std::vector<MeshRenderer*> _meshes;   // every registered renderer
    std::vector<MeshRenderer*> _dynamic;  // the ones drawn every frame
    std::vector<engine::Ref<MeshRenderer>> _pendingStatic;  // static ones to (re)register at the next frame
    std::vector<CameraComponent*> _cameras;
    std::vector<std::pair<int, OverlayHook>> _overlays;
    std::vector<std::pair<std::string, MeshId>> _meshCache;
    int _nextOverlay = 1;
};

// Draws one mesh with its own material at its object's transform. Static renderers are
// registered with the renderer once (instanced city objects) and must not move.
class MeshRenderer : public engine::Component {
public:
    MeshId mesh;
    Material material;
    uint32_t layers = Layers::Default;
    bool isStatic = false;

    // Sets a colour property of this renderer's material ("_Color" is the main colour).
    void SetColor(std::string_view property, const glm::vec4& value);
    // A static renderer that was moved or re-materialled registers again at the next frame.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    // Internal.
    StaticObjectId staticId;
    int registrySlot = -1;
    int dynamicSlot = -1;
    bool staticRegistered = false;
    bool staticPending = false;
};

// A view of the scene from its object's transform (+Z forward).
class CameraComponent : public engine::Component {
public:
    Camera camera;
    int depth = 0;  // drawn in increasing depth: the main view first, the map after

    void OnEnable() override;
    void OnDisable() override;
    // The camera with this object's world position and rotation.
    Camera WorldCamera() const;
};

}  // namespace render
