#include "platform/ui/DrawBuilder.h"

#include <cmath>

namespace ui {

void DrawBuilder::Begin(const Affine2& localToScreen, float alpha) {
    _toScreen = localToScreen;
    _alpha = alpha;
    _snap = localToScreen.IsAxisAligned();
}

glm::vec2 DrawBuilder::Snap(glm::vec2 p) const { return _snap ? glm::vec2(RoundToPixel(p.x), RoundToPixel(p.y)) : p; }

void DrawBuilder::AddQuad(const glm::vec2 (&local)[4], const glm::vec2 (&uv)[4], const Color (&colors)[4], int page) {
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

}  // namespace ui
