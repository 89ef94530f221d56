#pragma once
// Small value types shared by the whole renderer: handles, bounds, rectangles, images.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace render {

// Handles are plain numbers; 0 means "none". Numbers are never reused during a run, so a
// stale handle is rejected instead of reaching a newer object.
struct MeshId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const MeshId&) const = default;
    auto operator<=>(const MeshId&) const = default;
};

struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TextureId&) const = default;
};

struct StaticObjectId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const StaticObjectId&) const = default;
};

// Every draw belongs to layers (bits); a camera draws the layers in its culling mask.
namespace Layers {
constexpr uint32_t Default = 1u << 0;
constexpr uint32_t Minimap = 1u << 1;  // map icons: drawn by the map camera only
constexpr uint32_t All = ~0u;
}  // namespace Layers

// Axis-aligned box. An empty box has min > max and is never visible.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds Empty();
    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    // The box that holds this box after an affine transform.
    Bounds Transformed(const glm::mat4& transform) const;
};

// A rectangle in fractions of the drawable (0..1), origin at the top-left corner.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    static ViewportRect FromPixels(float x, float y, float width, float height, int screenWidth,
                                   int screenHeight);
};

// A rectangle in pixels, origin at the top-left corner, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    PixelRect Intersection(const PixelRect& other) const;
};

// RGBA8 pixels, rows from top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace render
