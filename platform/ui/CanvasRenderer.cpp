#include "platform/ui/CanvasRenderer.h"

#include <span>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace ui {

CanvasRenderer::CanvasRenderer(render::IRenderer& renderer, UiAssets& assets)
    : _renderer(renderer), _assets(assets), _inactive(renderer.Name() == "null") {}

CanvasRenderer::~CanvasRenderer() {
    for (const render::TextureId t : _textures) _renderer.ReleaseTexture(t);
}

void CanvasRenderer::Draw(glm::ivec2 drawableSize) {
    if (_inactive || drawableSize.x <= 0 || drawableSize.y <= 0) return;
    if (EventSystem* es = EventSystem::Current()) es->SetPixelSize(drawableSize);
    const glm::vec2 pixels(drawableSize);
    _list.Clear();
    Canvas::DrawAll(pixels, _list, _assets);
    if (_assets.Overflowed()) {
        // Full atlas: start it afresh and draw again, so nothing refers to cleared space.
        _assets.ResetAtlas();
        _list.Clear();
        Canvas::DrawAll(pixels, _list, _assets);
    }
    Upload();
    for (const DrawQuad& q : _list.quads) {
        render::OverlayCorners c;
        c.positions = q.positions;
        c.uvs = q.uvs;
        c.colors = q.colors;
        c.texture = q.page >= 0 && q.page < static_cast<int>(_textures.size()) ? _textures[static_cast<size_t>(q.page)]
                                                                               : render::TextureId{};
        c.clip = q.clip;
        c.clipRect = q.clipRect;
        _renderer.DrawQuad(c);
    }
}

void CanvasRenderer::Upload() {
    Atlas& atlas = _assets.GetAtlas();
    const int size = atlas.PageSize();
    if (atlas.Generation() != _generation) {
        // Pages were emptied: page 0 is rewritten whole below, the others are made again.
        _generation = atlas.Generation();
        while (static_cast<int>(_textures.size()) > atlas.PageCount()) {
            _renderer.ReleaseTexture(_textures.back());
            _textures.pop_back();
        }
    }
    for (int page = 0; page < atlas.PageCount(); ++page) {
        const std::vector<uint8_t>& pixels = atlas.Pixels(page);
        if (page >= static_cast<int>(_textures.size())) {
            _textures.push_back(
                _renderer.CreateTexture(size, size, pixels, render::TextureFilter::Linear, render::TextureFormat::Alpha8));
            atlas.TakeDirty(page);
            continue;
        }
        const render::PixelRect dirty = atlas.TakeDirty(page);
        if (dirty.IsEmpty()) continue;
        // Whole rows of the page lie one after another, so the changed band goes up as it is
        // stored, with no copy on the way.
        const size_t first = static_cast<size_t>(dirty.y) * static_cast<size_t>(size);
        const size_t bytes = static_cast<size_t>(dirty.height) * static_cast<size_t>(size);
        _renderer.UpdateTexture(_textures[static_cast<size_t>(page)], 0, dirty.y, size, dirty.height,
                                std::span<const uint8_t>(pixels).subspan(first, bytes));
    }
}

}  // namespace ui
