/*
 * Draws the interface's procedural sprites as 8-bit alpha bitmaps. Shapes are signed distance
 * functions, combined with minimum and maximum; Raster evaluates one at each pixel centre and
 * Coverage turns the distance into an antialiased alpha. Icons are described in a unit box, so
 * RasterIcon scales the point down and the distance back up to pixels. An icon's number is its
 * position in the Icons table, which the lookup functions and RasterIcon share.
 */
#include "platform/ui/detail/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace ui::detail {

namespace {

using glm::vec2;

// --- Signed distances (negative inside) ----------------------------------------------------

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// `half` is the full half-size with the rounding included, so a radius does not enlarge the box;
// it should not exceed either half-size. The length term measures points outside, the min term
// points inside.
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A line with round ends of radius r: h is the nearest position along it, clamped to the end
// points. The points a and b must differ, or the division is 0 by 0.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// The band is twice halfThickness wide: r 0.345 with 0.025 covers radii 0.32 to 0.37.
float Ring(vec2 p, vec2 c, float r, float halfThickness) { return std::fabs(glm::length(p - c) - r) - halfThickness; }

// Exact distance to a simple polygon (even-odd inside test).
float Polygon(vec2 p, std::initializer_list<vec2> points) {
    // Needs at least three points, with neighbours distinct because each edge divides by its
    // squared length. Squared distances are compared, so one square root at the end is enough.
    const vec2* v = points.begin();
    const size_t n = points.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips the sign for each edge that crosses the horizontal ray from p on one side. Pairing
        // >= with < counts a vertex level with p once, not twice, and testing all true or all
        // false makes either winding work.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ten vertices 36 degrees apart, alternating between outer and inner radius. The first is at -90
// degrees, which points up because y is down.
float Star(vec2 p, vec2 c, float outer, float inner) {
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts[i] = c + vec2(std::cos(a), std::sin(a)) * r;
    }
    return Polygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

// With y down, a positive angle turns clockwise on screen.
vec2 Rotate(vec2 p, vec2 c, float radians) {
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const vec2 d = p - c;
    return c + vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// Union, Cut (a without b) and Clip (the part in both) keep the sign right, but away from the
// edges the value may be only a bound on the distance. That is enough for Coverage, which uses
// just the half pixel on either side of an edge.
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float Clip(float a, float b) { return std::max(a, b); }

const vec2 kC(0.5f, 0.5f);

// --- Icons, drawn in a unit box, y down ---------------------------------------------------------

float ArrowLeft(vec2 p) {
    // Subtracting a constant from a distance grows the shape by that much and rounds its corners:
    // the tip moves from x 0.16 to 0.13.
    const float head = Polygon(p, {{0.16f, 0.5f}, {0.5f, 0.18f}, {0.5f, 0.82f}}) - 0.03f;
    const float shaft = Box(p, {0.64f, 0.5f}, {0.22f, 0.1f}, 0.05f);
    return Union(head, shaft);
}

float Gear(vec2 p) {
    float d = Circle(p, kC, 0.3f);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
        // Turning the point by -a is the same as turning the tooth by +a. The tooth spans x 0.72
        // to 0.92 and the disc ends at 0.8, so they overlap without a gap.
        d = Union(d, Box(Rotate(p, kC, -a), {0.82f, 0.5f}, {0.1f, 0.075f}, 0.025f));
    }
    return Cut(d, Circle(p, kC, 0.12f));
}

float Pause(vec2 p) { return Union(Box(p, {0.34f, 0.5f}, {0.09f, 0.3f}, 0.04f), Box(p, {0.66f, 0.5f}, {0.09f, 0.3f}, 0.04f)); }

float Play(vec2 p) { return Polygon(p, {{0.32f, 0.24f}, {0.78f, 0.5f}, {0.32f, 0.76f}}) - 0.05f; }

float Coin(vec2 p) {
    float d = Circle(p, kC, 0.44f);
    // Cuts a groove into the disc; the star is then cut through its middle.
    d = Cut(d, Ring(p, kC, 0.345f, 0.025f));
    return Cut(d, Star(p, kC, 0.19f, 0.085f));
}

float Fuel(vec2 p) {
    float body = Polygon(p, {{0.2f, 0.32f}, {0.38f, 0.14f}, {0.78f, 0.14f}, {0.78f, 0.9f}, {0.2f, 0.9f}}) - 0.03f;
    body = Union(body, Box(p, {0.25f, 0.14f}, {0.06f, 0.05f}, 0.02f));
    body = Cut(body, Box(p, {0.58f, 0.25f}, {0.11f, 0.035f}, 0.03f));
    // The two crossing segments cut an X out of the body.
    body = Cut(body, Segment(p, {0.35f, 0.44f}, {0.63f, 0.78f}, 0.032f));
    return Cut(body, Segment(p, {0.63f, 0.44f}, {0.35f, 0.78f}, 0.032f));
}

float Nitro(vec2 p) {
    float d = Box(p, {0.5f, 0.62f}, {0.18f, 0.3f}, 0.12f);
    d = Union(d, Box(p, {0.5f, 0.27f}, {0.07f, 0.08f}, 0.02f));
    d = Union(d, Box(p, {0.5f, 0.14f}, {0.16f, 0.045f}, 0.03f));
    const float bolt = Polygon(p, {{0.56f, 0.42f}, {0.41f, 0.66f}, {0.5f, 0.66f}, {0.45f, 0.84f}, {0.61f, 0.58f},
                                   {0.52f, 0.58f}, {0.58f, 0.42f}});
    // Cut last, after all the parts are joined, so that no later union can fill it in again.
    return Cut(d, bolt);
}

float StarIcon(vec2 p) { return Star(p, {0.5f, 0.53f}, 0.46f, 0.2f) - 0.015f; }

float Lock(vec2 p) {
    float d = Box(p, {0.5f, 0.67f}, {0.27f, 0.22f}, 0.06f);
    // p.y - 0.4 is negative above y 0.4, so the clip keeps the upper arc. The two boxes below
    // continue its sides, from x 0.275 to 0.385 on the left, down into the body, whose top is at
    // 0.45.
    const float shackle = Clip(Ring(p, {0.5f, 0.38f}, 0.17f, 0.055f), p.y - 0.4f);
    d = Union(d, shackle);
    d = Union(d, Box(p, {0.33f, 0.45f}, {0.055f, 0.07f}));
    d = Union(d, Box(p, {0.67f, 0.45f}, {0.055f, 0.07f}));
    const float hole = Union(Circle(p, {0.5f, 0.62f}, 0.065f), Box(p, {0.5f, 0.72f}, {0.03f, 0.08f}, 0.02f));
    return Cut(d, hole);
}

float Trophy(vec2 p) {
    // The clip against 0.14 - p.y keeps the part below y 0.14, a bowl. The side rings are clipped
    // by x in the same way, as mirror images about 0.5.
    float d = Clip(Circle(p, {0.5f, 0.14f}, 0.31f), 0.14f - p.y);
    d = Union(d, Box(p, {0.5f, 0.17f}, {0.31f, 0.05f}, 0.02f));
    d = Union(d, Clip(Ring(p, {0.19f, 0.3f}, 0.1f, 0.035f), p.x - 0.24f));
    d = Union(d, Clip(Ring(p, {0.81f, 0.3f}, 0.1f, 0.035f), 0.76f - p.x));
    d = Union(d, Box(p, {0.5f, 0.56f}, {0.05f, 0.12f}));
    d = Union(d, Box(p, {0.5f, 0.72f}, {0.13f, 0.04f}, 0.02f));
    return Union(d, Box(p, {0.5f, 0.84f}, {0.22f, 0.06f}, 0.03f));
}

float Car(vec2 p) {
    float body = Box(p, {0.5f, 0.6f}, {0.44f, 0.12f}, 0.08f);
    body = Union(body, Polygon(p, {{0.22f, 0.5f}, {0.34f, 0.29f}, {0.66f, 0.29f}, {0.82f, 0.5f}}) - 0.02f);
    body = Cut(body, Polygon(p, {{0.32f, 0.47f}, {0.39f, 0.35f}, {0.49f, 0.35f}, {0.49f, 0.47f}}));
    body = Cut(body, Polygon(p, {{0.53f, 0.47f}, {0.53f, 0.35f}, {0.64f, 0.35f}, {0.73f, 0.47f}}));
    // The arches are wider than the wheels, 0.14 against 0.105, which leaves a visible gap. The
    // wheels are joined after this cut; joined earlier, they would be cut away with it.
    body = Cut(body, Circle(p, {0.28f, 0.73f}, 0.14f));
    body = Cut(body, Circle(p, {0.72f, 0.73f}, 0.14f));
    float wheels = Union(Circle(p, {0.28f, 0.73f}, 0.105f), Circle(p, {0.72f, 0.73f}, 0.105f));
    wheels = Cut(wheels, Circle(p, {0.28f, 0.73f}, 0.035f));
    wheels = Cut(wheels, Circle(p, {0.72f, 0.73f}, 0.035f));
    return Union(body, wheels);
}

float Pin(vec2 p) {
    const vec2 c(0.5f, 0.37f);
    float d = Circle(p, c, 0.3f);
    // The two shoulder points lie on the circle, about 0.3 from c, where the lines to the tip are
    // nearly tangent, so the outline has no kink. They must be worked out again if the centre, the
    // radius or the tip changes.
    d = Union(d, Polygon(p, {{0.247f, 0.531f}, {0.5f, 0.94f}, {0.753f, 0.531f}, c}));
    return Cut(d, Circle(p, c, 0.11f));
}

float Close(vec2 p) {
    return Union(Segment(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.08f), Segment(p, {0.76f, 0.24f}, {0.24f, 0.76f}, 0.08f));
}

float Check(vec2 p) {
    return Union(Segment(p, {0.19f, 0.52f}, {0.41f, 0.74f}, 0.085f), Segment(p, {0.41f, 0.74f}, {0.81f, 0.3f}, 0.085f));
}

float SteeringWheel(vec2 p) {
    float d = Ring(p, kC, 0.38f, 0.065f);
    d = Union(d, Circle(p, kC, 0.11f));
    // The spokes end about 0.36 from the centre, inside the rim's band of 0.315 to 0.445, so their
    // round ends do not show.
    d = Union(d, Segment(p, kC, {0.14f, 0.45f}, 0.05f));
    d = Union(d, Segment(p, kC, {0.86f, 0.45f}, 0.05f));
    return Union(d, Segment(p, kC, {0.5f, 0.86f}, 0.05f));
}

float Home(vec2 p) {
    float d = Polygon(p, {{0.5f, 0.12f}, {0.93f, 0.5f}, {0.07f, 0.5f}}) - 0.02f;
    d = Union(d, Box(p, {0.73f, 0.24f}, {0.05f, 0.1f}));
    d = Union(d, Box(p, {0.5f, 0.66f}, {0.28f, 0.22f}, 0.03f));
    // The door reaches y 0.91, past the wall's bottom at 0.88, so it is open below and its rounded
    // lower corners fall outside the wall.
    return Cut(d, Box(p, {0.5f, 0.78f}, {0.07f, 0.13f}, 0.02f));
}

float Plus(vec2 p) { return Union(Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.08f), Segment(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.08f)); }
float Minus(vec2 p) { return Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.08f); }

struct IconEntry {
    const char* name;
    std::function<float(vec2)> shape;
};

const std::vector<IconEntry>& Icons() {
    // The other arrows reuse ArrowLeft by mirroring or swapping coordinates: for arrow_down the
    // tip at 0.16 is met where 1 - p.y is 0.16, at y 0.84. Reordering this list changes the icon
    // numbers.
    static const std::vector<IconEntry> icons = {
        {"arrow_left", ArrowLeft},
        {"arrow_right", [](vec2 p) { return ArrowLeft({1.0f - p.x, p.y}); }},
        {"arrow_up", [](vec2 p) { return ArrowLeft({p.y, p.x}); }},
        {"arrow_down", [](vec2 p) { return ArrowLeft({1.0f - p.y, p.x}); }},
        {"gear", Gear},
        {"pause", Pause},
        {"play", Play},
        {"coin", Coin},
        {"fuel", Fuel},
        {"nitro", Nitro},
        {"star", StarIcon},
        {"lock", Lock},
        {"trophy", Trophy},
        {"car", Car},
        {"pin", Pin},
        {"close", Close},
        {"check", Check},
        {"wheel", SteeringWheel},
        {"home", Home},
        {"plus", Plus},
        {"minus", Minus},
    };
    return icons;
}

// A ramp one pixel wide centred on the edge: -0.5 or less gives 255, 0 gives 128, and 0.5 or more
// gives 0.
uint8_t Coverage(float distancePixels) {
    return static_cast<uint8_t>(std::lround(std::clamp(0.5f - distancePixels, 0.0f, 1.0f) * 255.0f));
}

// Fills the bitmap row by row from the top without padding. Sampling at pixel centres keeps
// symmetric shapes symmetric.
template <class F>
AlphaBitmap Raster(int width, int height, F&& alphaAt) {
    AlphaBitmap b;
    b.width = width;
    b.height = height;
    b.alpha.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                alphaAt(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        }
    }
    return b;
}

}  // namespace

// The smallest bitmap that holds four corners plus two pixels between them for slicing to stretch.
// Radius 4 gives 10 by 10, and the shape reaches the bitmap's edges.
AlphaBitmap RasterRounded(int radius) {
    const int r = std::max(1, radius);
    const int n = 2 * r + 2;
    const float half = static_cast<float>(n) * 0.5f;
    return Raster(n, n, [&](vec2 p) { return Coverage(Box(p, vec2(half), vec2(half), static_cast<float>(r))); });
}

// The box is inset by the blur, leaving a margin for the fade. Blur 12 and radius 28 give 106
// pixels a side and a box half-size of 41. Alpha follows a Gaussian edge with sigma at half the
// blur: one half on the outline and about 2 percent at the bitmap's border, two sigmas out.
AlphaBitmap RasterShadow(int blur, int radius) {
    const int b = std::max(1, blur);
    const int r = std::max(0, radius);
    const int n = 2 * (2 * b + r) + 2;
    const float half = static_cast<float>(n) * 0.5f;
    const float sigma = static_cast<float>(b) * 0.5f;
    return Raster(n, n, [&](vec2 p) {
        const float d = Box(p, vec2(half), vec2(half - static_cast<float>(b)), static_cast<float>(r));
        const float a = 0.5f * std::erfc(d / (sigma * std::numbers::sqrt2_v<float>));
        return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    });
}

AlphaBitmap RasterCircle(int size) {
    const int n = std::max(2, size);
    const float half = static_cast<float>(n) * 0.5f;
    return Raster(n, n, [&](vec2 p) { return Coverage(Circle(p, vec2(half), half)); });
}

AlphaBitmap RasterRing(int size, float thickness) {
    // At least 2, so that half is at least 1 and the clamp below has ordered bounds.
    const int n = std::max(2, size);
    const float half = static_cast<float>(n) * 0.5f;
    const float t = std::clamp(thickness, 1.0f, half);
    // The centre line is pulled in by half the thickness, so the ring's outer edge touches the
    // bitmap's sides. At the largest thickness it becomes a full disc.
    return Raster(n, n, [&](vec2 p) { return Coverage(Ring(p, vec2(half), half - t * 0.5f, t * 0.5f)); });
}

AlphaBitmap RasterGradient(bool horizontal) {
    constexpr int kLength = 64;
    const int w = horizontal ? kLength : 2;
    const int h = horizontal ? 2 : kLength;
    return Raster(w, h, [&](vec2 p) {
        // Removing the half-pixel offset gives 0 to 63, so the first pixel is exactly 255 and the
        // last exactly 0. Opaque is at the left or at the top.
        const float along = (horizontal ? p.x : p.y) - 0.5f;
        return static_cast<uint8_t>(std::lround((1.0f - along / (kLength - 1)) * 255.0f));
    });
}

int IconCount() { return static_cast<int>(Icons().size()); }

// A number out of range gives an empty string, never null.
const char* IconName(int icon) { return icon >= 0 && icon < IconCount() ? Icons()[static_cast<size_t>(icon)].name : ""; }

// Names must match exactly; an unknown one gives -1, which IconName and RasterIcon both accept as
// out of range.
int IconIndex(std::string_view name) {
    const auto& icons = Icons();
    for (size_t i = 0; i < icons.size(); ++i) {
        if (name == icons[i].name) return static_cast<int>(i);
    }
    return -1;
}

AlphaBitmap RasterIcon(int icon, int size) {
    const int n = std::max(4, size);
    if (icon < 0 || icon >= IconCount()) return {};
    const auto& shape = Icons()[static_cast<size_t>(icon)].shape;
    const float s = static_cast<float>(n);
    // Without the factor s the distance would stay in unit-box terms and the edge would blur
    // across the whole icon. At size 64, a distance of 0.01 is 0.64 pixels, already fully
    // transparent.
    return Raster(n, n, [&](vec2 p) { return Coverage(shape(p / s) * s); });
}

}  // namespace ui::detail
