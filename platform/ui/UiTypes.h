#pragma once
// Small value types of the interface: rectangles, 2D affine maps, colours, text options.
// Interface space is y down: (0, 0) is the top-left corner, +x right, +y down.

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ui {

using Color = glm::vec4;  // RGBA, display (sRGB) values, straight alpha

// 0xRRGGBB or 0xRRGGBBAA written as a number: Rgb(0xFFA41B), Rgba(0xFFA41BCC).
constexpr Color Rgb(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}
constexpr Color Rgba(uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}
constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// An axis-aligned rectangle: `position` is its top-left corner.
struct Rect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    float XMin() const { return position.x; }
    float YMin() const { return position.y; }
    float XMax() const { return position.x + size.x; }
    float YMax() const { return position.y + size.y; }
    glm::vec2 Min() const { return position; }
    glm::vec2 Max() const { return position + size; }
    glm::vec2 Center() const { return position + size * 0.5f; }
    // Inclusive at the top-left edges, exclusive at the bottom-right ones, so neighbours
    // that share an edge never both contain a point.
    bool Contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    static Rect FromMinMax(glm::vec2 min, glm::vec2 max) { return {min, max - min}; }
    bool operator==(const Rect&) const = default;
};

// p' = x * p.x + y * p.y + origin. Composition reads right to left: (a * b)(p) = a(b(p)).
struct Affine2 {
    glm::vec2 x{1.0f, 0.0f};
    glm::vec2 y{0.0f, 1.0f};
    glm::vec2 origin{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + origin; }
    glm::vec2 ApplyVector(glm::vec2 v) const { return x * v.x + y * v.y; }
    Affine2 operator*(const Affine2& b) const { return {ApplyVector(b.x), ApplyVector(b.y), Apply(b.origin)}; }
    Affine2 Inverse() const;
    // No rotation or shear: the axes stay horizontal and vertical (mirroring allowed).
    bool IsAxisAligned() const;
    // Translation, then rotation (radians, clockwise on screen), then scale, about the origin.
    static Affine2 TRS(glm::vec2 translation, float radians, glm::vec2 scale);
    static Affine2 Scale(float s) { return {{s, 0.0f}, {0.0f, s}, {0.0f, 0.0f}}; }
};

// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Horizontal handling of long lines.
enum class TextWrap { Wrap, Overflow };

// Vertical handling of text taller than its rectangle. Truncate drops the lines that do not
// fit; Ellipsis drops them too and ends the last shown line with "…" (also a single line
// too long for an unwrapped label).
enum class TextOverflow { Overflow, Truncate, Ellipsis };

}  // namespace ui
