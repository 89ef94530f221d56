#pragma once
// The renderer as the game sees it. Two back ends: the OpenGL renderer (GLRenderer.h) and
// the null renderer (NullRenderer.h), which does the same bookkeeping and draws nothing.
//
// A frame:
//   BeginFrame(width, height);            drawable size in pixels
//   AddCamera(...);                       views, drawn in the order added (main, then the map)
//   Draw(mesh, world, material);          moving objects, every frame
//   DrawQuad(...);                        interface, drawn over all views in submission order
//   EndFrame();                           culls, batches and draws; the caller swaps the window
// Static objects (AddStatic) stay registered across frames and are drawn by every camera
// whose culling mask meets their layers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/FrameData.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderTypes.h"

namespace render {

enum class TextureFilter { Linear = 0, Nearest = 1 };
// Rgba8: four bytes a pixel. Alpha8: one byte a pixel, read as white with that alpha (the
// interface atlas, whose colour is always white): a quarter of the memory, here and in the driver.
enum class TextureFormat { Rgba8 = 0, Alpha8 = 1 };

inline size_t BytesPerPixel(TextureFormat format) { return format == TextureFormat::Alpha8 ? 1 : 4; }

class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual std::string_view Name() const = 0;

    // Meshes. Upload returns none (and logs why) for an empty or inconsistent mesh.
    virtual MeshId UploadMesh(const MeshData& mesh) = 0;
    // Also removes the static objects that use the mesh; later draws of it are ignored.
    virtual void ReleaseMesh(MeshId mesh) = 0;
    virtual std::optional<Bounds> GetMeshBounds(MeshId mesh) const = 0;

    // Textures: rows from top to bottom, width * height * BytesPerPixel(format) bytes (none:
    // transparent black, or zero alpha).
    virtual TextureId CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                                    TextureFilter filter = TextureFilter::Linear,
                                    TextureFormat format = TextureFormat::Rgba8) = 0;
    // Replaces a rectangle of an existing texture with pixels of the texture's own format;
    // false when it does not fit.
    virtual bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               std::span<const uint8_t> pixels) = 0;
    virtual void ReleaseTexture(TextureId texture) = 0;

    // Static objects (buildings, street furniture): registered once, culled per cell,
    // drawn instanced. The material is copied.
    virtual StaticObjectId AddStatic(MeshId mesh, const glm::mat4& world, const Material& material,
                                     uint32_t layers = Layers::Default) = 0;
    virtual bool RemoveStatic(StaticObjectId object) = 0;
    virtual void ClearStatic() = 0;
    // Edge of the square culling cells in metres (64 by default).
    virtual void SetStaticCellSize(float metres) = 0;

    virtual void SetEnvironment(const Environment& environment) = 0;
    virtual const Environment& GetEnvironment() const = 0;

    virtual void BeginFrame(int drawableWidth, int drawableHeight) = 0;
    virtual void AddCamera(const Camera& camera) = 0;
    // The material is copied: change it freely after the call.
    virtual void Draw(MeshId mesh, const glm::mat4& world, const Material& material,
                      uint32_t layers = Layers::Default) = 0;
    virtual void DrawQuad(const OverlayQuad& quad) = 0;
    virtual void DrawQuad(const OverlayCorners& quad) = 0;
    virtual void EndFrame() = 0;

    // Counts of the last finished frame.
    virtual const FrameStats& GetFrameStats() const = 0;

    // The pixels of the last frame. Call after EndFrame and before the window is swapped.
    virtual bool ReadPixels(Image& image) = 0;
    // ReadPixels, then a PNG at `path`. On failure logs and returns false with the reason.
    virtual bool SaveScreenshot(const std::string& path, std::string* error = nullptr) = 0;
};

}  // namespace render
