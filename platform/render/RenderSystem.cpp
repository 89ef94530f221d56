/*
 * Keeps the lists of enabled cameras and mesh renderers and submits them to the IRenderer once per
 * frame. Components enter and leave through OnEnable and OnDisable, which reach the system by way
 * of Current(). Dynamic renderers are drawn anew every frame; static ones wait in a queue until
 * the next Render and then stay registered with the renderer. The lists hold plain pointers, so a
 * component must be removed before it is destroyed.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/RenderLog.h"

namespace render {
namespace {
RenderSystem* g_current = nullptr;
}

RenderSystem::RenderSystem(engine::Engine& engine, std::unique_ptr<IRenderer> renderer)
    : _engine(engine), _renderer(std::move(renderer)) {
    // The system built last becomes the current one.
    g_current = this;
    _engine.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    _engine.RemoveSystem(this);
    // The renderers may outlive this system, and their static ids belong to the IRenderer that
    // goes with it. With the slots back at -1, a later Remove on another system returns early.
    for (MeshRenderer* r : _meshes) {
        r->staticId = {};
        r->registrySlot = -1;
        r->dynamicSlot = -1;
        r->staticRegistered = false;
        r->staticPending = false;
    }
    // A newer system may have taken over as current; it must stay so.
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_current; }

// The build function runs only when the name is not in the cache yet, so a second caller with the
// same name gets the first mesh whatever its own function would build.
MeshId RenderSystem::Mesh(const std::string& name, const std::function<MeshData()>& build) {
    for (const auto& [n, id] : _meshCache) {
        if (n == name) return id;
    }
    const MeshId id = _renderer->UploadMesh(build());
    _meshCache.emplace_back(name, id);
    return id;
}

// Tokens count up and are not handed out again, so removing with an old token cannot hit a newer
// hook.
int RenderSystem::AddOverlay(OverlayHook hook) {
    const int token = _nextOverlay++;
    _overlays.emplace_back(token, std::move(hook));
    return token;
}

void RenderSystem::RemoveOverlay(int token) {
    std::erase_if(_overlays, [token](const auto& p) { return p.first == token; });
}

void RenderSystem::Add(MeshRenderer* r) {
    // A slot of 0 or more means already registered, which makes a repeated call harmless.
    if (r->registrySlot >= 0) return;
    r->registrySlot = static_cast<int>(_meshes.size());
    _meshes.push_back(r);
    if (r->isStatic) {
        QueueStatic(r);  // registered at the next frame, with its final transform
    } else {
        r->dynamicSlot = static_cast<int>(_dynamic.size());
        _dynamic.push_back(r);
    }
}

void RenderSystem::QueueStatic(MeshRenderer* r) {
    // The flag keeps a renderer that is refreshed several times in one frame from being queued
    // more than once.
    if (r->staticPending) return;
    r->staticPending = true;
    _pendingStatic.emplace_back(r);
}

void RenderSystem::Remove(MeshRenderer* r) {
    const int slot = r->registrySlot;
    // Also checks that the slot really holds this renderer, so one that is not registered here is
    // left alone.
    if (slot < 0 || slot >= static_cast<int>(_meshes.size()) || _meshes[static_cast<std::size_t>(slot)] != r) return;
    // Swap with the last: registering and leaving cost the same for a city of renderers.
    MeshRenderer* last = _meshes.back();
    _meshes[static_cast<std::size_t>(slot)] = last;
    last->registrySlot = slot;
    _meshes.pop_back();
    // Must follow the swap: when r is itself the last entry, the line that updates last has just
    // given r its slot back. With [A, B, C], removing A moves C to slot 0.
    r->registrySlot = -1;
    // The slot decides, not isStatic, so the entry is found even if that flag changed after
    // registration.
    if (const int d = r->dynamicSlot; d >= 0 && d < static_cast<int>(_dynamic.size()) && _dynamic[static_cast<std::size_t>(d)] == r) {
        MeshRenderer* lastDynamic = _dynamic.back();
        _dynamic[static_cast<std::size_t>(d)] = lastDynamic;
        lastDynamic->dynamicSlot = d;
        _dynamic.pop_back();
    }
    r->dynamicSlot = -1;
    if (r->staticRegistered) _renderer->RemoveStatic(r->staticId);
    r->staticId = {};
    r->staticRegistered = false;
    // The queue entry stays behind; with this flag cleared, Render skips it.
    r->staticPending = false;
}

void RenderSystem::Add(CameraComponent* c) {
    if (std::find(_cameras.begin(), _cameras.end(), c) == _cameras.end()) _cameras.push_back(c);
}

void RenderSystem::Remove(CameraComponent* c) { std::erase(_cameras, c); }

// Registration goes by component, so there is no per-scene list to clear, and cached meshes stay
// for the next scene.
void RenderSystem::SceneUnloading(engine::Scene&) {}

void RenderSystem::Render() {
    const glm::ivec2 size = DrawableSize();
    _renderer->BeginFrame(size.x, size.y);
    // A copy is sorted, so _cameras keeps its order of registration; the stable sort uses that
    // order for cameras of equal depth.
    std::vector<CameraComponent*> cameras = _cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraComponent* a, const CameraComponent* b) { return a->depth < b->depth; });
    for (const CameraComponent* c : cameras) _renderer->AddCamera(c->WorldCamera());
    for (const engine::Ref<MeshRenderer>& ref : _pendingStatic) {
        MeshRenderer* r = ref.Get();
        // Skips renderers that are gone, were disabled after queueing, or were already handled
        // through an earlier entry, as happens after disabling and enabling within one frame.
        if (!r || !r->staticPending || r->registrySlot < 0) continue;
        // A refreshed object gives up its old registration first, or it would be drawn twice.
        if (r->staticRegistered) _renderer->RemoveStatic(r->staticId);
        r->staticId = _renderer->AddStatic(r->mesh, r->GetTransform().LocalToWorldMatrix(), r->material, r->layers);
        r->staticRegistered = true;
        r->staticPending = false;
    }
    _pendingStatic.clear();
    for (MeshRenderer* r : _dynamic) _renderer->Draw(r->mesh, r->GetTransform().LocalToWorldMatrix(), r->material, r->layers);
    // Hooks run inside the frame, before EndFrame, because the renderer ignores quads submitted
    // outside it.
    for (auto& [token, hook] : _overlays) hook(*_renderer, size);
    _renderer->EndFrame();
}

void MeshRenderer::SetColor(std::string_view property, const glm::vec4& value) {
    material.SetColor(property, value);
    // A static object keeps a copy of its material: register it again with the new colour.
    Refresh();
}

void MeshRenderer::Refresh() {
    // A dynamic renderer is read afresh each frame, and a disabled one is queued by Add when it is
    // enabled again.
    if (!isStatic || !IsActiveAndEnabled()) return;
    if (RenderSystem* rs = RenderSystem::Current()) rs->QueueStatic(this);
}

void MeshRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

void CameraComponent::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
}

void CameraComponent::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

// The object's transform replaces the position and rotation stored in camera; the other settings
// pass through.
Camera CameraComponent::WorldCamera() const {
    Camera c = camera;
    c.position = GetTransform().Position();
    c.rotation = GetTransform().Rotation();
    return c;
}

}  // namespace render
