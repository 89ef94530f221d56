/*
 * Implements the public renderer interface once and leaves a derived class a small set of Backend
 * hooks to fill in. Cameras, dynamic draws and overlay quads have per-frame queues, while static
 * objects live in a StaticWorld. One PreparedFrame and one FrameStats are kept as members;
 * BackendRender takes the prepared frame together with the environment. Meshes and textures are
 * known here by number, with a short record for each.
 */
#pragma once
// The part both back ends share: handle bookkeeping, the static world, frame queues and
// frame preparation (culling, batching, overlay). A back end only turns the prepared frame
// into pixels.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/IRenderer.h"
#include "platform/render/StaticWorld.h"

namespace render {

class RendererCore : public IRenderer {
public:
    RendererCore();
    ~RendererCore() override;

    MeshId UploadMesh(const MeshData& mesh) override;
    void ReleaseMesh(MeshId mesh) override;
    std::optional<Bounds> GetMeshBounds(MeshId mesh) const override;

    // Defaults repeat the interface's, for callers holding the concrete type.
    TextureId CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                            TextureFilter filter = TextureFilter::Linear,
                            TextureFormat format = TextureFormat::Rgba8) override;
    bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       std::span<const uint8_t> pixels) override;
    void ReleaseTexture(TextureId texture) override;

    StaticObjectId AddStatic(MeshId mesh, const glm::mat4& world, const Material& material,
                             uint32_t layers = Layers::Default) override;
    bool RemoveStatic(StaticObjectId object) override;
    void ClearStatic() override;
    void SetStaticCellSize(float metres) override;

    // The environment is copied in whole. A reference from GetEnvironment refers to the member, so
    // it shows later changes too.
    void SetEnvironment(const Environment& environment) override { _environment = environment; }
    const Environment& GetEnvironment() const override { return _environment; }

    void BeginFrame(int drawableWidth, int drawableHeight) override;
    void AddCamera(const Camera& camera) override;
    void Draw(MeshId mesh, const glm::mat4& world, const Material& material,
              uint32_t layers = Layers::Default) override;
    void DrawQuad(const OverlayQuad& quad) override;
    void DrawQuad(const OverlayCorners& quad) override;
    void EndFrame() override;

    const FrameStats& GetFrameStats() const override { return _stats; }
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) override;

    // The last prepared frame, as the back end received it.
    const PreparedFrame& LastPreparedFrame() const { return _frame; }
    // Not const, because StaticWorld may first have to rebuild its cells and groups before it can
    // count them.
    size_t StaticCellCount() { return _static.CellCount(); }
    size_t StaticGroupCount() { return _static.GroupCount(); }

protected:
    // The hooks are pure, so a concrete back end must define them all. They cannot be reached from
    // this class's constructor or destructor, because the derived part does not exist then.
    virtual bool BackendCreateMesh(MeshId id, const MeshData& mesh) = 0;
    virtual void BackendReleaseMesh(MeshId id) = 0;
    // `pixels` is null for a blank texture.
    virtual bool BackendCreateTexture(TextureId id, int width, int height, const uint8_t* pixels,
                                      TextureFilter filter, TextureFormat format) = 0;
    virtual bool BackendUpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) = 0;
    virtual void BackendReleaseTexture(TextureId id) = 0;
    virtual void BackendRender(const PreparedFrame& frame, const Environment& environment) = 0;

private:
    // The record holds the box and no vertices or indices.
    struct MeshRecord {
        Bounds bounds;
    };
    // UpdateTexture is given neither the full size nor the format, so both are on record here.
    struct TextureRecord {
        int width;
        int height;
        TextureFormat format;
    };
    // One queued draw. Its bounds are in world space, so they can be tested against a frustum
    // without the matrix.
    struct DynamicDraw {
        MeshId mesh;
        BlendMode blend;
        bool mirrored;
        uint32_t layers;
        Bounds worldBounds;
        InstanceData instance;
    };

    void WarnOutsideFrame();
    void PrepareView(PreparedView& view);
    void AppendDynamic(PreparedView& view, const Frustum& frustum);

    // Meshes and textures are numbered by separate counters, so one number can name one of each.
    uint32_t _nextMesh = 1;
    uint32_t _nextTexture = 1;
    std::unordered_map<uint32_t, MeshRecord> _meshes;
    std::unordered_map<uint32_t, TextureRecord> _textures;
    // Changes only mark it dirty; the next query rebuilds it, so a batch of additions costs one
    // rebuild.
    StaticWorld _static;
    Environment _environment;

    bool _inFrame = false;
    bool _warnedOutsideFrame = false;
    bool _warnedUnknownMesh = false;
    int _width = 0;
    int _height = 0;
    std::vector<Camera> _cameras;
    std::vector<DynamicDraw> _draws;
    std::vector<OverlayCorners> _quads;
    int _rejected = 0;

    PreparedFrame _frame;
    FrameStats _stats;
    std::vector<uint32_t> _scratch;
};

}  // namespace render
