#pragma once
// The bridge from the canvases to the renderer: once a frame, between the renderer's
// BeginFrame and EndFrame,
//
//   ui::CanvasRenderer bridge(renderer);   // once, after the renderer exists
//   bridge.Draw(drawableSize);             // lays out, draws every canvas, uploads the atlas
//
// The frame includes the keyboard focus mark around the focused element (see Canvas.h); no
// screen needs to add anything for it. It keeps one texture per atlas page and sends only the
// changed parts. It also tells the current event system the drawable size, so pointer
// positions map to the same pixels.
// With the null renderer it does nothing at all (headless runs skip rasterising text).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/IRenderer.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiAssets.h"

namespace ui {

class CanvasRenderer {
public:
    explicit CanvasRenderer(render::IRenderer& renderer, UiAssets& assets = UiAssets::Shared());
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void Draw(glm::ivec2 drawableSize);
    const DrawList& LastDrawList() const { return _list; }
    int TextureCount() const { return static_cast<int>(_textures.size()); }

private:
    void Upload();

    render::IRenderer& _renderer;
    UiAssets& _assets;
    bool _inactive;
    DrawList _list;
    std::vector<render::TextureId> _textures;
    uint32_t _generation = 0;
};

}  // namespace ui
