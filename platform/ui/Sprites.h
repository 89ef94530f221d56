#pragma once
// Procedural sprites, named by text so designers and sprite-swap states can refer to them:
//
//   "white"                 plain colour (the default of an image)
//   "rounded" "rounded:R"   rounded rectangle, corner radius R canvas units (default 16); sliced
//   "circle"                disc filling the rectangle
//   "ring" "ring:T"         circle outline, T canvas units thick (default 8)
//   "shadow" "shadow:B" "shadow:B:R"
//                           soft shadow of a rounded rectangle: the shape sits B units inside
//                           the rectangle (default 24) and fades over 2B; corner radius R
//                           (default 16); sliced, so size it B larger than the panel on each side
//   "gradient" "gradient:horizontal"
//                           opaque at the top (left) to clear at the bottom (right)
//   icons                   arrow_left arrow_right arrow_up arrow_down gear pause play coin fuel
//                           nitro star lock trophy car pin close check wheel home plus minus;
//                           always drawn square, centred in the rectangle
//   registered images       any other plain name given to RegisterCoverageImage (pictures made
//                           outside the code, such as a city's map); stretched over the rectangle
//
// All are white and take the image's colour. They are rasterised on demand at the pixel size
// they are drawn at (sizes rounded up to a few steps) into the interface atlas; registered
// images are resampled to that size.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/Atlas.h"

namespace ui {

enum class SpriteKind { White, Rounded, Circle, Ring, Shadow, Gradient, Icon, Coverage };

struct SpriteSpec {
    SpriteKind kind = SpriteKind::White;
    float a = 0.0f;  // radius, thickness or blur (canvas units)
    float b = 0.0f;  // shadow corner radius
    int icon = -1;
    int image = -1;           // registered image slot
    bool horizontal = false;  // gradient direction
    bool operator==(const SpriteSpec&) const = default;
};

// None for an empty or unknown name, or bad parameters.
std::optional<SpriteSpec> ParseSpriteName(std::string_view name);
const std::vector<std::string>& IconNames();

// A picture of one byte of coverage a pixel (`width` x `height`, row by row from the top),
// drawn by images whose sprite is `name` like any procedural sprite: stretched over the
// rectangle, tinted by the image's colour. The name must be plain (no ':') and not one of the
// procedural names; false (logged) for such a name or for bytes that do not match the size.
// Register before the images that name it are first drawn (an image that met the name
// unknown keeps drawing plain colour). Registering a name again replaces its picture for
// every frame rasterised afterwards; images already drawn keep theirs until the atlas is
// next emptied. Main thread only.
bool RegisterCoverageImage(std::string name, int width, int height, std::vector<uint8_t> coverage);
bool HasCoverageImage(std::string_view name);

// A sprite as rasterised: where it is in the atlas and how to draw it.
struct SpriteFrame {
    Atlas::Region region;
    glm::vec4 border{0.0f};  // left, top, right, bottom in pixels, for nine-slicing
    bool sliced = false;     // has a border: drawn nine-sliced in Sliced mode
    bool square = false;     // icons: always drawn square
    float uvInset = 0.0f;    // pixels to keep away from the edge when stretched
};

class SpriteLibrary {
public:
    explicit SpriteLibrary(Atlas& atlas) : _atlas(atlas) {}

    // The frame for a sprite drawn over `pixels` at `pixelsPerUnit`; none when the atlas is full.
    std::optional<SpriteFrame> Get(const SpriteSpec& spec, glm::vec2 pixels, float pixelsPerUnit);
    void Clear() {
        _frames.clear();
        _coverageRevisions.clear();
    }

    // Raster sizes: whole pixels rounded up to steps of 4 up to 64, of 8 up to 128, then 16.
    static int SizeBucket(float pixels);

private:
    std::optional<SpriteFrame> Make(uint64_t key, int width, int height, const std::vector<uint8_t>& alpha,
                                    const SpriteFrame& shape);
    std::optional<SpriteFrame> GetCoverage(const SpriteSpec& spec, glm::vec2 pixels);

    Atlas& _atlas;
    std::unordered_map<uint64_t, SpriteFrame> _frames;
    // Registered pictures: the revision each cached frame was resampled from.
    std::unordered_map<uint64_t, int> _coverageRevisions;
};

}  // namespace ui
