/*
 * Turns the submissions of one frame into a PreparedFrame and hands it to the backend hooks.
 * BeginFrame opens the frame and empties the lists, AddCamera, Draw and DrawQuad fill them, and
 * EndFrame builds one view per camera, packs the overlay and calls BackendRender. The views share
 * one instance array, into which batches point by first index and count. Static objects live in
 * _static from frame to frame. Meshes and textures are recorded here, so unknown handles are
 * caught before they reach the backend.
 */
#include "platform/render/RendererCore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/render/PngWriter.h"
#include "platform/render/RenderLog.h"

namespace render {
namespace {

// Red goes in the lowest byte and alpha in the highest. Channels are clamped and rounded: (1, 0.5,
// 0, 1) becomes 0xFF0080FF, as 127.5 rounds to 128.
uint32_t PackColor(const glm::vec4& color) {
    const auto channel = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) | (channel(color.a) << 24);
}

}  // namespace

RendererCore::RendererCore() = default;
RendererCore::~RendererCore() = default;

MeshId RendererCore::UploadMesh(const MeshData& mesh) {
    std::string reason;
    if (mesh.positions.empty() || mesh.indices.empty()) {
        detail::LogError("cannot upload an empty mesh");
        return {};
    }
    if (!mesh.Validate(&reason)) {
        detail::LogError("cannot upload mesh: " + reason);
        return {};
    }
    // The number is used up even if the backend then fails, so no handle is ever given out twice.
    const MeshId id{_nextMesh++};
    if (!BackendCreateMesh(id, mesh)) {
        return {};
    }
    // Taken from the positions, not from mesh.bounds, which a caller may not have kept up to date.
    // Culling depends on this box.
    Bounds bounds = Bounds::Empty();
    for (const auto& p : mesh.positions) {
        bounds.Encapsulate(p);
    }
    _meshes[id.value] = MeshRecord{bounds};
    return id;
}

void RendererCore::ReleaseMesh(MeshId mesh) {
    // Unknown and already released meshes stop here, so the backend releases each mesh at most
    // once.
    if (_meshes.erase(mesh.value) == 0) {
        return;
    }
    // Static objects using the mesh go first, so that none is collected later with a mesh the
    // backend no longer has.
    _static.RemoveMesh(mesh);
    BackendReleaseMesh(mesh);
}

std::optional<Bounds> RendererCore::GetMeshBounds(MeshId mesh) const {
    const auto found = _meshes.find(mesh.value);
    if (found == _meshes.end()) {
        return std::nullopt;
    }
    return found->second.bounds;
}

TextureId RendererCore::CreateTexture(int width, int height, std::span<const uint8_t> pixels, TextureFilter filter,
                                      TextureFormat format) {
    if (width <= 0 || height <= 0) {
        detail::LogError("cannot create a texture of " + std::to_string(width) + "x" + std::to_string(height));
        return {};
    }
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(format);
    // Empty pixels are allowed and reach the backend as a null pointer; otherwise there must be at
    // least width * height * bytes per pixel. Extra bytes are accepted.
    if (!pixels.empty() && pixels.size() < needed) {
        detail::LogError("texture pixels too short: " + std::to_string(pixels.size()) + " bytes for " +
                         std::to_string(width) + "x" + std::to_string(height));
        return {};
    }
    const TextureId id{_nextTexture++};
    if (!BackendCreateTexture(id, width, height, pixels.empty() ? nullptr : pixels.data(), filter, format)) {
        return {};
    }
    _textures[id.value] = TextureRecord{width, height, format};
    return id;
}

bool RendererCore::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                                 std::span<const uint8_t> pixels) {
    const auto found = _textures.find(texture.value);
    if (found == _textures.end()) {
        detail::LogError("UpdateTexture: unknown texture " + std::to_string(texture.value));
        return false;
    }
    const auto& record = found->second;
    // The rectangle must lie wholly inside the texture; it is rejected, not clipped.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > record.width || y + height > record.height) {
        detail::LogError("UpdateTexture: rectangle outside the texture");
        return false;
    }
    // The size is that of the rectangle in the texture's own format, with rows packed without
    // gaps.
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(record.format)) {
        detail::LogError("UpdateTexture: pixels too short");
        return false;
    }
    return BackendUpdateTexture(texture, x, y, width, height, pixels.data());
}

void RendererCore::ReleaseTexture(TextureId texture) {
    if (_textures.erase(texture.value) != 0) {
        BackendReleaseTexture(texture);
    }
}

// The mesh's local box is passed along with the world matrix. The mesh must be uploaded already;
// otherwise the result is the none handle.
StaticObjectId RendererCore::AddStatic(MeshId mesh, const glm::mat4& world, const Material& material,
                                       uint32_t layers) {
    const auto found = _meshes.find(mesh.value);
    if (found == _meshes.end()) {
        detail::LogError("AddStatic: unknown mesh " + std::to_string(mesh.value) + "; upload it first");
        return {};
    }
    return _static.Add(mesh, found->second.bounds, world, material, layers);
}

bool RendererCore::RemoveStatic(StaticObjectId object) { return _static.Remove(object); }

void RendererCore::ClearStatic() { _static.Clear(); }

void RendererCore::SetStaticCellSize(float metres) { _static.SetCellSize(metres); }

void RendererCore::BeginFrame(int drawableWidth, int drawableHeight) {
    // A negative size counts as 0, which leaves the views and the overlay with nothing to draw.
    _width = std::max(drawableWidth, 0);
    _height = std::max(drawableHeight, 0);
    _cameras.clear();
    _draws.clear();
    _quads.clear();
    // The count starts again each frame, but the warning flags do not, so a repeated mistake does
    // not flood the log.
    _rejected = 0;
    _inFrame = true;
}

void RendererCore::WarnOutsideFrame() {
    if (!_warnedOutsideFrame) {
        detail::LogWarning("submission outside BeginFrame/EndFrame is ignored");
        _warnedOutsideFrame = true;
    }
}

void RendererCore::AddCamera(const Camera& camera) {
    if (!_inFrame) {
        WarnOutsideFrame();
        return;
    }
    _cameras.push_back(camera);
}

void RendererCore::Draw(MeshId mesh, const glm::mat4& world, const Material& material, uint32_t layers) {
    if (!_inFrame) {
        WarnOutsideFrame();
        return;
    }
    const auto found = _meshes.find(mesh.value);
    if (found == _meshes.end()) {
        ++_rejected;
        if (!_warnedUnknownMesh) {
            detail::LogWarning("draw of unknown mesh " + std::to_string(mesh.value) + " ignored");
            _warnedUnknownMesh = true;
        }
        return;
    }
    // Mirroring and the world box are worked out once here and then reused for every camera in
    // AppendDynamic.
    _draws.push_back(DynamicDraw{mesh, material.Blend(), IsMirrored(world), layers,
                                 found->second.bounds.Transformed(world), InstanceData::From(world, material)});
}

void RendererCore::DrawQuad(const OverlayQuad& quad) { DrawQuad(OverlayCorners::FromQuad(quad)); }

void RendererCore::DrawQuad(const OverlayCorners& quad) {
    if (!_inFrame) {
        WarnOutsideFrame();
        return;
    }
    _quads.push_back(quad);
}

// Adds the frame's dynamic draws to one view: filter by layer and frustum, sort, then merge
// neighbours into instanced batches. It works on indices into _draws, so the draws themselves stay
// in place for the next camera.
void RendererCore::AppendDynamic(PreparedView& view, const Frustum& frustum) {
    const Camera& camera = view.camera;
    _scratch.clear();
    std::vector<uint32_t>& visible = _scratch;
    for (uint32_t i = 0; i < _draws.size(); ++i) {
        const DynamicDraw& draw = _draws[i];
        // A draw on a layer the camera does not show is left out of the culled count as well.
        if ((draw.layers & camera.cullingMask) == 0) {
            continue;
        }
        if (!frustum.IsVisible(draw.worldBounds)) {
            ++view.dynamicCulled;
            continue;
        }
        ++view.dynamicVisible;
        visible.push_back(i);
    }
    // Opaque draws first, grouped by mesh; blended ones after, far to near.
    const auto opaqueEnd = std::stable_partition(visible.begin(), visible.end(), [this](uint32_t i) {
        return _draws[i].blend == BlendMode::Opaque;
    });
    const auto blendedStart = static_cast<size_t>(opaqueEnd - visible.begin());
    // Equal mesh and mirroring end up side by side, which is what lets the loop below merge them.
    // Mirrored draws are kept apart because their triangles wind the other way.
    std::sort(visible.begin(), opaqueEnd, [this](uint32_t a, uint32_t b) {
        return std::make_pair(_draws[a].mesh.value, _draws[a].mirrored) <
               std::make_pair(_draws[b].mesh.value, _draws[b].mirrored);
    });
    const glm::vec3 eye = camera.position;
    const glm::vec3 forward = camera.Forward();
    // Distance is measured along the view direction to the centre of the box: centres 20 and 5
    // ahead are drawn in that order. Equal distances keep the order of submission.
    std::stable_sort(opaqueEnd, visible.end(), [&](uint32_t a, uint32_t b) {
        return glm::dot(_draws[a].worldBounds.Center() - eye, forward) >
               glm::dot(_draws[b].worldBounds.Center() - eye, forward);
    });
    for (size_t k = 0; k < visible.size(); ++k) {
        const DynamicDraw& draw = _draws[visible[k]];
        auto& batches = k < blendedStart ? view.opaque : view.blended;
        // Index the draw's instance will get when it is pushed at the end of this pass; the two
        // must stay in step.
        const auto position = static_cast<uint32_t>(_frame.instances.size());
        // A batch grows only if its instances end exactly where the new one goes. Meshes 7, 7, 9
        // at positions 10, 11, 12 give a batch of two from 10 and one from 12. The first blended
        // draw always opens a new batch, and later ones merge only with their neighbour, so the
        // far-to-near order holds.
        const bool sameRun = !batches.empty() && (k != blendedStart) && batches.back().mesh == draw.mesh &&
                             batches.back().blend == draw.blend && batches.back().mirrored == draw.mirrored &&
                             batches.back().firstInstance + batches.back().instanceCount == position;
        if (sameRun) {
            ++batches.back().instanceCount;
        } else {
            batches.push_back(DrawBatch{draw.mesh, draw.blend, draw.mirrored, position, 1});
        }
        _frame.instances.push_back(draw.instance);
    }
}

void RendererCore::PrepareView(PreparedView& view) {
    const Camera& camera = view.camera;
    // Views are reused from frame to frame, so old batches and counts must go even when the
    // viewport turns out empty.
    view.opaque.clear();
    view.blended.clear();
    view.staticVisible = view.staticCulled = view.dynamicVisible = view.dynamicCulled = 0;
    view.cellsVisible = view.cellsTotal = 0;
    view.viewport = camera.ViewportPixels(_width, _height);
    // Leaves the view with no batches and zero counts, and keeps the aspect ratio below from
    // dividing by zero. The matrices are not refreshed in this case.
    if (view.viewport.IsEmpty()) {
        return;
    }
    const float aspect = static_cast<float>(view.viewport.width) / static_cast<float>(view.viewport.height);
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix(aspect);
    view.viewProjection = view.projection * view.view;
    const Frustum frustum(view.viewProjection);
    StaticWorld::Counts counts;
    DetailCut detail;
    // Without detail layers the cut keeps its default value.
    if (camera.detailLayers != 0) {
        detail = {camera.position, camera.detailLayers, camera.detailDistance};
    }
    // Static batches come first and append to the same instance array; AppendDynamic continues
    // from where this ends.
    _static.Collect(frustum, camera.cullingMask, _frame.instances, view.opaque, view.blended, counts, detail);
    view.staticVisible = counts.visible;
    view.staticCulled = counts.culled;
    view.cellsVisible = counts.cellsVisible;
    view.cellsTotal = counts.cellsTotal;
    AppendDynamic(view, frustum);
}

void RendererCore::EndFrame() {
    // Also catches a second EndFrame, which would otherwise render the same frame again.
    if (!_inFrame) {
        WarnOutsideFrame();
        return;
    }
    _inFrame = false;
    _frame.width = _width;
    _frame.height = _height;
    // Cleared once per frame and not per view, because the batches of earlier views still point
    // into it.
    _frame.instances.clear();
    _frame.views.resize(_cameras.size());
    _stats = FrameStats{};
    for (size_t i = 0; i < _cameras.size(); ++i) {
        PreparedView& view = _frame.views[i];
        view.camera = _cameras[i];
        PrepareView(view);
        _stats.staticVisible += static_cast<int>(view.staticVisible);
        _stats.staticCulled += static_cast<int>(view.staticCulled);
        _stats.dynamicVisible += static_cast<int>(view.dynamicVisible);
        _stats.dynamicCulled += static_cast<int>(view.dynamicCulled);
        _stats.cellsVisible += static_cast<int>(view.cellsVisible);
        _stats.cellsTotal += static_cast<int>(view.cellsTotal);
        _stats.drawCalls += static_cast<int>(view.opaque.size() + view.blended.size());
        // The sky counts as one more draw call for a view that is actually shown.
        if (!view.viewport.IsEmpty() && view.camera.clear == ClearMode::Sky) {
            ++_stats.drawCalls;
        }
    }

    _frame.overlayVertices.clear();
    _frame.overlayBatches.clear();
    const PixelRect screen{0, 0, _width, _height};
    for (const OverlayCorners& quad : _quads) {
        // Clipped or not, each quad ends up with a rectangle inside the screen. On a 1280x720
        // screen, (-10, 0, 50, 50) becomes (0, 0, 40, 50).
        const PixelRect clip = quad.clip ? quad.clipRect.Intersection(screen) : screen;
        glm::vec2 low = quad.positions[0];
        glm::vec2 high = quad.positions[0];
        for (const auto& p : quad.positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Compares the box around the four corners, so a rotated quad near a corner of the clip
        // may be kept although none of it shows. Merely touching an edge counts as outside.
        const bool outside = clip.IsEmpty() || high.x <= static_cast<float>(clip.x) ||
                             high.y <= static_cast<float>(clip.y) ||
                             low.x >= static_cast<float>(clip.x + clip.width) ||
                             low.y >= static_cast<float>(clip.y + clip.height);
        if (outside) {
            continue;
        }
        // A texture that is unknown or was released since submission falls back to none, which
        // draws the plain colour.
        const TextureId texture = _textures.contains(quad.texture.value) ? quad.texture : TextureId{};
        // Batches count in quads, four vertices each: with 8 vertices stored, the next quad is
        // number 2.
        const auto index = static_cast<uint32_t>(_frame.overlayVertices.size() / 4);
        auto& batches = _frame.overlayBatches;
        // Only the last batch may grow, because quads must be drawn in order of submission.
        // Textures A, A, B, A with the same clip give three batches.
        if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip) {
            batches.push_back(OverlayBatch{texture, clip, index, 0});
        }
        ++batches.back().quadCount;
        for (int i = 0; i < 4; ++i) {
            _frame.overlayVertices.push_back(OverlayVertex{quad.positions[i], quad.uvs[i], PackColor(quad.colors[i])});
        }
    }

    _stats.views = static_cast<int>(_frame.views.size());
    // An object seen by two cameras has two instances and counts twice.
    _stats.instances = static_cast<int>(_frame.instances.size());
    _stats.overlayQuads = static_cast<int>(_frame.overlayVertices.size() / 4);
    _stats.overlayBatches = static_cast<int>(_frame.overlayBatches.size());
    _stats.drawCalls += _stats.overlayBatches;
    _stats.rejectedDraws = _rejected;
    // Comes last, when the instance and vertex arrays have stopped growing and the statistics are
    // complete.
    BackendRender(_frame, _environment);
}

// Needs a backend that can read its pixels back. A failure is logged and also copied to error if
// given; on success error is left untouched.
bool RendererCore::SaveScreenshot(const std::string& path, std::string* error) {
    Image image;
    std::string reason;
    bool ok = ReadPixels(image);
    if (!ok) {
        reason = "no frame to capture with the " + std::string(Name()) + " renderer";
    } else {
        ok = WritePng(path, image, &reason);
    }
    if (!ok) {
        detail::LogError("screenshot not saved: " + reason);
        if (error != nullptr) {
            *error = reason;
        }
    }
    return ok;
}

}  // namespace render
