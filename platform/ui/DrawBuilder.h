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

// The shape of the focus mark, in canvas units out from the element's rectangle.
struct FocusMarkStyle {
    static constexpr float Gap = 6.0f;    // clear space between the element and the ring
    static constexpr float Ring = 5.0f;   // the white ring
    static constexpr float Glow = 16.0f;  // how far the glow reaches beyond the ring
    static constexpr double PulseSeconds = 1.4;
    static constexpr float Reach() { return Gap + Ring + Glow; }
};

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

    // The outline of a rounded rectangle of the element's space: a band `thickness` wide just
    // inside `outer`, whose outer corners have `radius`. It is the ring sprite cut in quarters
    // for the corners, with its middle rows and columns stretched along the sides.
    void AddRoundedRing(const Rect& outer, float radius, float thickness, const Color& color);
    // The keyboard focus mark around `local`, an element rectangle whose corners have
    // `cornerRadius`: a white ring a few units outside it in a warm glow, pulsing with
    // `seconds` (real time, so it also pulses while the game is paused). Only the colours
    // pulse, so the sprites it uses are rasterised once. The list notes where its quads are.
    void AddFocusMark(const Rect& local, float cornerRadius, double seconds);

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
