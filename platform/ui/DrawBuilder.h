#pragma once
// Helps graphics turn their shapes into screen quads: applies the element's transform, the
// alpha of the canvas groups above it, and snaps axis-aligned edges to whole pixels so that
// text and thin borders stay crisp.

#include <glm/vec2.hpp>

#include "platform/ui/DrawList.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiTypes.h"

namespace ui {

// Halves away from zero, like std::round, without the library call in per-vertex code.
inline float RoundToPixel(float v) { return static_cast<float>(static_cast<long>(v + (v >= 0.0f ? 0.5f : -0.5f))); }

class DrawBuilder {
public:
    DrawBuilder(DrawList& list, UiAssets& assets, float pixelsPerUnit)
        : _list(list), _assets(assets), _pixelsPerUnit(pixelsPerUnit) {}

    UiAssets& Assets() { return _assets; }
    Atlas& GetAtlas() { return _assets.GetAtlas(); }
    float PixelsPerUnit() const { return _pixelsPerUnit; }

    // Set before each graphic draws.
    void Begin(const Affine2& localToScreen, float alpha);
    const Affine2& LocalToScreen() const { return _toScreen; }
    bool Snaps() const { return _snap; }
    float Alpha() const { return _alpha; }

    // An axis-aligned rectangle of the element's space with its texture coordinates and one
    // colour per corner (top-left, top-right, bottom-right, bottom-left).
    void AddRect(const Rect& local, const glm::vec4& uv, const Color (&colors)[4], int page);
    void AddRect(const Rect& local, const glm::vec4& uv, const Color& color, int page);
    // Any four corners of the element's space.
    void AddQuad(const glm::vec2 (&local)[4], const glm::vec2 (&uv)[4], const Color (&colors)[4], int page);
    // A rectangle given in screen pixels (already placed).
    void AddScreenRect(const Rect& pixels, const glm::vec4& uv, const Color& color, int page);

private:
    glm::vec2 Snap(glm::vec2 p) const;

    DrawList& _list;
    UiAssets& _assets;
    float _pixelsPerUnit;
    Affine2 _toScreen;
    float _alpha = 1.0f;
    bool _snap = true;
};

}  // namespace ui
