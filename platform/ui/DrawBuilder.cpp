#include "platform/ui/DrawBuilder.h"

#include <cmath>

namespace ui {

void DrawBuilder::Begin(const Affine2& localToScreen, float alpha) {
    _toScreen = localToScreen;
    _alpha = alpha;
    _snap = localToScreen.IsAxisAligned();
}

glm::vec2 DrawBuilder::Snap(glm::vec2 p) const { return _snap ? glm::vec2(std::round(p.x), std::round(p.y)) : p; }

void DrawBuilder::AddQuad(const glm::vec2 (&local)[4], const glm::vec2 (&uv)[4], const Color (&colors)[4], int page) {
    DrawQuad q;
    for (int i = 0; i < 4; ++i) {
        q.positions[static_cast<size_t>(i)] = Snap(_toScreen.Apply(local[i]));
        q.uvs[static_cast<size_t>(i)] = uv[i];
        Color c = colors[i];
        c.a *= _alpha;
        q.colors[static_cast<size_t>(i)] = c;
    }
    q.page = page;
    if (q.colors[0].a <= 0.0f && q.colors[1].a <= 0.0f && q.colors[2].a <= 0.0f && q.colors[3].a <= 0.0f) return;
    _list.quads.push_back(q);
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
    if (pixels.size.x <= 0.0f || pixels.size.y <= 0.0f) return;
    DrawQuad q;
    q.positions = {pixels.Min(), glm::vec2(pixels.XMax(), pixels.YMin()), pixels.Max(),
                   glm::vec2(pixels.XMin(), pixels.YMax())};
    q.uvs = {glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.y), glm::vec2(uv.z, uv.w), glm::vec2(uv.x, uv.w)};
    Color c = color;
    c.a *= _alpha;
    if (c.a <= 0.0f) return;
    q.colors = {c, c, c, c};
    q.page = page;
    _list.quads.push_back(q);
}

}  // namespace ui
