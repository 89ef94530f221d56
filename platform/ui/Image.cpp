/*
 * Turns an image into textured, coloured quads. Populate resolves the sprite name to a spec, gets
 * a matching atlas frame (kept between draws), and splits the rectangle into one cell or up to
 * nine. A horizontal or vertical fill then trims those cells, while a radial fill skips them and
 * emits its own fan pieces. Setters that change the sprite name only drop cached results; the work
 * is redone at the next draw.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UiLog.h"

namespace ui {

namespace {

struct Cell {
    Rect rect;
    glm::vec4 uv;  // u0, v0, u1, v1
};

// At most nine cells (a sliced sprite); kept on the stack, images are drawn every frame.
struct Cells {
    Cell items[9];
    int count = 0;
    // There is no bounds check: SliceCells adds at most 3 x 3 cells, and CutCells at most one for
    // each cell it receives.
    void Add(const Cell& c) { items[count++] = c; }
    Cell* begin() { return items; }
    Cell* end() { return items + count; }
};

// Keeps the part of the cells on the filled side of a horizontal or vertical boundary.
void CutCells(Cells& cells, bool horizontal, bool fromMin, float bound) {
    // Position and texture are cut in the same proportion, so the sprite is cropped, not squeezed.
    Cells kept;
    for (Cell c : cells) {
        const float lo = horizontal ? c.rect.XMin() : c.rect.YMin();
        const float hi = horizontal ? c.rect.XMax() : c.rect.YMax();
        const float keepLo = fromMin ? lo : std::max(lo, bound);
        const float keepHi = fromMin ? std::min(hi, bound) : hi;
        // Drops cells wholly beyond the boundary. What passes has hi greater than lo, so the
        // divisions below never divide by zero.
        if (keepHi <= keepLo) continue;
        const float u0 = horizontal ? c.uv.x : c.uv.y;
        const float u1 = horizontal ? c.uv.z : c.uv.w;
        // A cell from 0 to 100 with u from 0.2 to 0.6, cut at 25 and kept from the minimum side,
        // gets t0 = 0 and t1 = 0.25, so its u now runs from 0.2 to 0.3.
        const float t0 = (keepLo - lo) / (hi - lo);
        const float t1 = (keepHi - lo) / (hi - lo);
        const float n0 = u0 + (u1 - u0) * t0;
        const float n1 = u0 + (u1 - u0) * t1;
        if (horizontal) {
            c.rect = Rect::FromMinMax({keepLo, c.rect.YMin()}, {keepHi, c.rect.YMax()});
            c.uv.x = n0;
            c.uv.z = n1;
        } else {
            c.rect = Rect::FromMinMax({c.rect.XMin(), keepLo}, {c.rect.XMax(), keepHi});
            c.uv.y = n0;
            c.uv.w = n1;
        }
        kept.Add(c);
    }
    cells = kept;
}

// Nine cells with corners of `border` local units (shrunk when the rectangle is too small).
Cells SliceCells(const Rect& r, glm::vec4 border, const glm::vec4& uvOuter, const glm::vec4& uvInner) {
    // The border holds left, top, right, bottom. Opposite borders shrink by one factor so that
    // they meet instead of crossing: 10 + 10 in a width of 15 gives k = 0.75 and 7.5 each. The
    // texture coordinates stay whole, so the corners are scaled down, not cropped.
    if (border.x + border.z > r.size.x && border.x + border.z > 0.0f) {
        const float k = r.size.x / (border.x + border.z);
        border.x *= k;
        border.z *= k;
    }
    if (border.y + border.w > r.size.y && border.y + border.w > 0.0f) {
        const float k = r.size.y / (border.y + border.w);
        border.y *= k;
        border.w *= k;
    }
    const float xs[4] = {r.XMin(), r.XMin() + border.x, r.XMax() - border.z, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + border.y, r.YMax() - border.w, r.YMax()};
    const float us[4] = {uvOuter.x, uvInner.x, uvInner.z, uvOuter.z};
    const float vs[4] = {uvOuter.y, uvInner.y, uvInner.w, uvOuter.w};
    Cells cells;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect cell = Rect::FromMinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            // Skips empty rows and columns, such as the middle one after the borders were shrunk
            // to meet.
            if (cell.size.x <= 0.0f || cell.size.y <= 0.0f) continue;
            cells.Add({cell, {us[col], vs[row], us[col + 1], vs[row + 1]}});
        }
    }
    return cells;
}

// The largest centred square: a 100 x 40 rectangle gives a side of 40, leaving 30 free on the left
// and right.
Rect FitSquare(const Rect& r) {
    const float side = std::min(r.size.x, r.size.y);
    return {r.Center() - glm::vec2(side * 0.5f), glm::vec2(side)};
}

}  // namespace

void Image::SetSprite(std::string name) {
    if (name == _sprite) return;
    _sprite = std::move(name);
    _resolved = false;
    _complained = false;
    // Populate does not compare the sprite name when it decides whether to reuse the frame, so a
    // new name has to invalidate it here.
    _frameValid = false;
}

void Image::SetOverrideSprite(std::string name) {
    if (name == _override) return;
    _override = std::move(name);
    // The complaint flag is left alone, unlike in SetSprite, so switching overrides back and forth
    // does not repeat the warning.
    _resolved = false;
    _frameValid = false;
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

const SpriteSpec& Image::Resolve() {
    if (_resolved) return _spec;
    // Set before parsing, so an unknown name is not parsed again on each draw; the default spec
    // below is kept as the answer.
    _resolved = true;
    const std::string& name = _override.empty() ? _sprite : _override;
    if (const auto spec = ParseSpriteName(name)) {
        _spec = *spec;
        return _spec;
    }
    _spec = SpriteSpec{};
    if (!_complained) {
        _complained = true;
        const std::string what = name.empty() ? std::string("has no sprite") : "has the unknown sprite '" + name + "'";
        detail::LogWarning("the image on '" + GetGameObject().Name() + "' " + what +
                           " and is drawn as plain colour; set one of: white, rounded[:radius], circle, "
                           "ring[:thickness], shadow[:blur[:radius]], gradient[:horizontal] or an icon name");
    }
    return _spec;
}

void Image::Populate(DrawBuilder& builder, const RectTransform& rect) {
    Rect r = rect.LocalRect();
    // Besides saving work, this keeps the height above zero for the gradient's division further
    // down.
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    if (_type == ImageType::Filled && _fillAmount <= 0.0f) return;
    const SpriteSpec& spec = Resolve();
    const float ppu = builder.PixelsPerUnit();
    Atlas& atlas = builder.GetAtlas();
    const glm::vec2 pixels = r.size * ppu;
    // The frame is looked up again when the pixel size, the scale, the atlas generation or the
    // assets object differs from the last successful lookup.
    if (!_frameValid || pixels != _framePixels || ppu != _frameScale || atlas.Generation() != _frameGeneration ||
        &builder.Assets() != _frameAssets) {
        const auto found = builder.Assets().Sprite(spec, pixels, ppu);
        // The stored keys are not updated on failure, so the image is left out of this draw and
        // the next one with the same inputs asks again.
        if (!found) return;
        _frame = *found;
        _frameValid = true;
        _framePixels = pixels;
        _frameScale = ppu;
        _frameGeneration = atlas.Generation();
        _frameAssets = &builder.Assets();
    }
    const SpriteFrame* frame = &_frame;

    // From here on r may be a smaller square, and the cells, the fill and the gradient all follow
    // it rather than the full rectangle.
    if (frame->square || _preserveAspect) r = FitSquare(r);
    const glm::vec4 uv = atlas.Uv(frame->region, frame->uvInset);

    Cells cells;
    // A straight fill is sliced first and cut afterwards, so a partly filled bar keeps its corner
    // size. A radial fill needs one texture mapping over the whole rectangle and is not sliced.
    const bool slice = frame->sliced && (_type == ImageType::Sliced ||
                                         (_type == ImageType::Filled && _fillMethod != FillMethod::Radial360));
    if (slice) {
        const Atlas::Region& reg = frame->region;
        const glm::vec4 inner = {atlas.UvOfPixel(reg, {frame->border.x, frame->border.y}),
                                 atlas.UvOfPixel(reg, {static_cast<float>(reg.width) - frame->border.z,
                                                       static_cast<float>(reg.height) - frame->border.w})};
        // The frame's border is in pixels and the rectangle in local units: 12 pixels at 2 pixels
        // per unit become 6 units.
        cells = SliceCells(r, frame->border / ppu, atlas.Uv(reg), inner);
    } else {
        cells.Add({r, uv});
    }

    const Color top = DrawColor();
    const Color bottom = _gradient ? _bottom * Tint() : top;
    // Takes the height within the whole rectangle, not within a cell, so the gradient runs on
    // unbroken across slices. The tint applies to both ends.
    auto colorAt = [&](float y) { return _gradient ? top + (bottom - top) * ((y - r.YMin()) / r.size.y) : top; };

    if (_type == ImageType::Filled && _fillAmount < 1.0f) {
        if (_fillMethod == FillMethod::Radial360) {
            // Four quadrants of the rectangle, each a fan from the centre, in normalised [-1, 1]
            // coordinates; texture coordinates follow the position linearly.
            const glm::vec2 c = r.Center();
            const glm::vec2 half = r.size * 0.5f;
            glm::vec2 start = _fillOrigin == FillOrigin::Top      ? glm::vec2(0, -1)
                              : _fillOrigin == FillOrigin::Right  ? glm::vec2(1, 0)
                              : _fillOrigin == FillOrigin::Bottom ? glm::vec2(0, 1)
                                                                  : glm::vec2(-1, 0);
            const float dir = _clockwise ? 1.0f : -1.0f;
            // With y pointing down, a positive angle turns clockwise on screen: (0, -1), the top,
            // turned by a quarter becomes (1, 0), the right.
            auto turn = [dir](glm::vec2 v, float radians) {
                const float cs = std::cos(radians * dir);
                const float sn = std::sin(radians * dir);
                return glm::vec2(v.x * cs - v.y * sn, v.x * sn + v.y * cs);
            };
            // Pushes a direction out to the edge of the square, so (0.7, -0.7) becomes the corner
            // (1, -1). The input is a rotated unit vector, so the divisor is not zero.
            auto toSquare = [](glm::vec2 v) { return v / std::max(std::fabs(v.x), std::fabs(v.y)); };
            // Four corners of a fan piece; a triangle repeats its last corner.
            auto emit = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c3, glm::vec2 d) {
                const glm::vec2 pts[4] = {a, b, c3, d};
                glm::vec2 pos[4], uvs[4];
                Color cols[4];
                for (int i = 0; i < 4; ++i) {
                    const glm::vec2 n = pts[i];
                    pos[i] = c + n * half;
                    const glm::vec2 t = (n + glm::vec2(1.0f)) * 0.5f;
                    uvs[i] = {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
                    cols[i] = colorAt(pos[i].y);
                }
                builder.AddQuad(pos, uvs, cols, frame->region.page);
            };
            const float total = _fillAmount * 2.0f * std::numbers::pi_v<float>;
            const float quarter = std::numbers::pi_v<float> / 2.0f;
            for (int q = 0; q < 4; ++q) {
                // An amount of 0.3 is 108 degrees: the first quadrant gets its full 90, the second
                // 18, and the third gets 0 and ends the loop.
                const float part = std::clamp(total - static_cast<float>(q) * quarter, 0.0f, quarter);
                if (part <= 0.0f) break;
                const glm::vec2 from = turn(start, static_cast<float>(q) * quarter);
                const glm::vec2 corner = toSquare(turn(from, quarter * 0.5f));
                const glm::vec2 to = toSquare(turn(from, part));
                // Up to 45 degrees the piece stays on one side of the square and a triangle is
                // enough. Past that its edge goes round the corner, which has to be a point of its
                // own or it would be cut off.
                if (part <= quarter * 0.5f) {
                    emit(glm::vec2(0.0f), from, to, to);
                } else {
                    emit(glm::vec2(0.0f), from, corner, to);
                }
            }
            return;
        }
        const bool horizontal = _fillMethod == FillMethod::Horizontal;
        // An origin that does not belong to the axis counts as the minimum side, so a vertical
        // fill with origin Left starts at the top.
        const bool fromMin = horizontal ? _fillOrigin != FillOrigin::Right : _fillOrigin != FillOrigin::Bottom;
        const float lo = horizontal ? r.XMin() : r.YMin();
        const float len = horizontal ? r.size.x : r.size.y;
        // Filling a quarter of a width of 200 from the right puts the boundary at 150 and keeps
        // 150 to 200.
        CutCells(cells, horizontal, fromMin, fromMin ? lo + len * _fillAmount : lo + len * (1.0f - _fillAmount));
    }

    for (const Cell& cell : cells) {
        // The first two colours belong to the cell's upper edge, the last two to its lower edge.
        const Color cols[4] = {colorAt(cell.rect.YMin()), colorAt(cell.rect.YMin()), colorAt(cell.rect.YMax()),
                               colorAt(cell.rect.YMax())};
        builder.AddRect(cell.rect, cell.uv, cols, frame->region.page);
    }
}

}  // namespace ui
