/*
 * Turns rectangles, free quads and rounded rings into textured quads in screen pixels, appended to
 * the shared draw list. Begin sets the transform, alpha and snapping that later calls read, so it
 * must run before a graphic adds its shapes. Rectangles become corners in AddRect and pass through
 * AddQuad, which transforms, snaps and fades them; rings are cut into such rectangles, and the
 * focus mark is a stack of rings. AddScreenRect skips the transform and snapping but still applies
 * the alpha.
 */
#include "platform/ui/DrawBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Sprites.h"
#include "platform/ui/Theme.h"

namespace ui {

void DrawBuilder::Begin(const Affine2& localToScreen, float alpha) {
    _toScreen = localToScreen;
    _alpha = alpha;
    _snap = localToScreen.IsAxisAligned();
}

// Rounds corners, not sizes, so two rectangles sharing an edge at 10.4 both put it at 10 and leave
// no gap. Under a rotation, rounding would bend the edges, so the point passes unchanged.
glm::vec2 DrawBuilder::Snap(glm::vec2 p) const { return _snap ? glm::vec2(RoundToPixel(p.x), RoundToPixel(p.y)) : p; }

void DrawBuilder::AddQuad(const glm::vec2 (&local)[4], const glm::vec2 (&uv)[4], const Color (&colors)[4], int page) {
    // One visible corner is enough to keep the quad, as a gradient may fade out at the others.
    if (colors[0].a <= 0.0f && colors[1].a <= 0.0f && colors[2].a <= 0.0f && colors[3].a <= 0.0f) return;
    DrawQuad& q = _list.quads.emplace_back();
    for (size_t i = 0; i < 4; ++i) {
        q.positions[i] = Snap(_toScreen.Apply(local[i]));
        q.uvs[i] = uv[i];
        q.colors[i] = colors[i];
        q.colors[i].a *= _alpha;
    }
    q.page = page;
}

void DrawBuilder::AddRect(const Rect& local, const glm::vec4& uv, const Color (&colors)[4], int page) {
    if (local.size.x <= 0.0f || local.size.y <= 0.0f) return;
    const glm::vec2 corners[4] = {local.Min(), {local.XMax(), local.YMin()}, local.Max(), {local.XMin(), local.YMax()}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    AddQuad(corners, uvs, colors, page);
}

void DrawBuilder::AddRect(const Rect& local, const glm::vec4& uv, const Color& color, int page) {
    const Color colors[4] = {color, color, color, color};
    AddRect(local, uv, colors, page);
}

void DrawBuilder::AddScreenRect(const Rect& pixels, const glm::vec4& uv, const Color& color, int page) {
    if (pixels.size.x <= 0.0f || pixels.size.y <= 0.0f || color.a <= 0.0f) return;
    DrawQuad& q = _list.quads.emplace_back();
    q.positions = {pixels.Min(), glm::vec2(pixels.XMax(), pixels.YMin()), pixels.Max(),
                   glm::vec2(pixels.XMin(), pixels.YMax())};
    q.uvs = {glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.y), glm::vec2(uv.z, uv.w), glm::vec2(uv.x, uv.w)};
    const Color c(color.r, color.g, color.b, color.a * _alpha);
    q.colors = {c, c, c, c};
    q.page = page;
}

void DrawBuilder::AddRoundedRing(const Rect& outer, float radius, float thickness, const Color& color) {
    const float half = std::min(outer.size.x, outer.size.y) * 0.5f;
    if (half <= 0.0f || thickness <= 0.0f || color.a <= 0.0f) return;
    const float band = std::min(thickness, half);
    // The radius is at least the band, so a corner piece holds its full width, and at most half
    // the shorter side, so corners never overlap. For a 100 by 40 outline with thickness 5, radius
    // 30 becomes 20 and radius 0 becomes 5.
    const float r = std::clamp(radius, band, half);
    // The sprite is rasterised at the size step at or above what the corners need and drawn
    // shrunk to them, so it is asked for a band thicker by the same factor.
    const float cornerPixels = 2.0f * r * _pixelsPerUnit;
    const float shrink = cornerPixels / static_cast<float>(SpriteLibrary::SizeBucket(cornerPixels));
    SpriteSpec spec;
    spec.kind = SpriteKind::Ring;
    spec.a = band / std::max(shrink, 1e-3f);
    const auto frame = _assets.Sprite(spec, glm::vec2(cornerPixels), _pixelsPerUnit);
    if (!frame) return;
    const glm::vec4 uv = GetAtlas().Uv(frame->region);
    // The middle of the sprite lies between two equal texels, so a side sampled there shows
    // the ring's cross-section exactly.
    const float um = (uv.x + uv.z) * 0.5f;
    const float vm = (uv.y + uv.w) * 0.5f;
    const float x0 = outer.XMin(), y0 = outer.YMin(), x1 = outer.XMax(), y1 = outer.YMax();
    const int page = frame->region.page;
    auto piece = [&](float ax, float ay, float bx, float by, const glm::vec4& tex) {
        AddRect(Rect::FromMinMax({ax, ay}, {bx, by}), tex, color, page);
    };
    piece(x0, y0, x0 + r, y0 + r, {uv.x, uv.y, um, vm});
    piece(x1 - r, y0, x1, y0 + r, {um, uv.y, uv.z, vm});
    piece(x1 - r, y1 - r, x1, y1, {um, vm, uv.z, uv.w});
    piece(x0, y1 - r, x0 + r, y1, {uv.x, vm, um, uv.w});
    // Sides; none where the corners meet (AddRect skips empty rectangles).
    piece(x0 + r, y0, x1 - r, y0 + r, {um, uv.y, um, vm});
    piece(x0 + r, y1 - r, x1 - r, y1, {um, vm, um, uv.w});
    piece(x0, y0 + r, x0 + r, y1 - r, {uv.x, vm, um, vm});
    piece(x1 - r, y0 + r, x1, y1 - r, {um, vm, uv.z, vm});
}

void DrawBuilder::AddFocusMark(const Rect& local, float cornerRadius, double seconds) {
    using S = FocusMarkStyle;
    const double turns = seconds / S::PulseSeconds;
    // Keeping only the fraction of the turn holds the sine precise after hours of running. At 1.75
    // seconds there are 1.25 turns, the fraction is 0.25 and the pulse is at its peak of 1.
    const float pulse =
        0.5f + 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * (turns - std::floor(turns))));
    const auto grown = [&](float by) { return Rect{local.position - glm::vec2(by), local.size + glm::vec2(2.0f * by)}; };
    const float radius = std::max(cornerRadius, 0.0f);
    const float ringOuter = S::Gap + S::Ring;
    // The glow starts under the middle of the ring, so no seam shows between them; bands of
    // falling reach laid over each other make it fade outwards.
    const float glowInner = S::Gap + S::Ring * 0.5f;
    static constexpr float kGlowReach[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    constexpr float kGlowAlpha = 0.17f;

    _list.focusMarkFirst = _list.quads.size();
    Color glow = Theme::Accent;
    glow.a = kGlowAlpha * (0.55f + 0.45f * pulse);
    for (const float reach : kGlowReach) {
        const float out = ringOuter + S::Glow * reach;
        // Each band has its inner edge 8.5 units out, while the outer edge runs from 27 down to
        // 14.2. Adding the same distance to the radius keeps the corners concentric.
        AddRoundedRing(grown(out), radius + out, out - glowInner, glow);
    }
    Color white = Theme::TextLight;
    white.a = 0.8f + 0.2f * pulse;
    // Added after the glow, since quads draw in list order and the ring must cover the glow's
    // inner edge.
    AddRoundedRing(grown(ringOuter), radius + ringOuter, S::Ring, white);
    _list.focusMarkCount = _list.quads.size() - _list.focusMarkFirst;
}

}  // namespace ui
