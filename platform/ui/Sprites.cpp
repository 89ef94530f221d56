/*
 * Turns sprite names into specs, and specs into alpha pictures placed in the atlas and cached by
 * kind and pixel size. ParseSpriteName resolves a name once; SpriteLibrary::Get then builds a
 * 64-bit key from the rounded sizes, returns the cached frame if there is one, and otherwise
 * rasterises and stores it through Make. Registered pictures live in one list shared by all
 * libraries, are referred to by slot, and take their own path through GetCoverage, where a
 * revision number tells a stale frame from a current one. Cached frames hold atlas regions, so
 * they are valid only as long as the atlas contents are.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ui/detail/SpriteRaster.h"
#include "platform/ui/detail/UiLog.h"

namespace ui {

namespace {

// Splits "kind:a:b" into at most three parts.
std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Stops at four parts, one more than a name may have, so that ParseSpriteName can see there
    // were too many: "a:b:c:d:e" gives four parts and is refused. An empty name gives one empty
    // part.
    while (parts.size() < 4) {
        const size_t colon = name.find(':', start);
        parts.push_back(name.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return parts;
}

// Accepts 0 to 4096 and leaves out untouched on failure. The whole text must be consumed, so
// "12px" fails, and the negated comparison turns away NaN along with negative numbers.
bool ParseNumber(std::string_view text, float& out) {
    if (text.empty()) return false;
    float v = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !(v >= 0.0f) || v > 4096.0f) return false;
    out = v;
    return true;
}

// Packs the kind above bit 56 and three 16-bit fields below it, so equal sizes of different kinds
// never share a frame. Get reads a and b back from these same positions, so the shifts must change
// together.
uint64_t Key(SpriteKind kind, int a, int b, int c) {
    return (static_cast<uint64_t>(kind) << 56) | (static_cast<uint64_t>(a & 0xFFFF) << 32) |
           (static_cast<uint64_t>(b & 0xFFFF) << 16) | static_cast<uint64_t>(c & 0xFFFF);
}

int Pixels(float units, float pixelsPerUnit, int minimum) {
    return std::max(minimum, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

constexpr int kMaxRaster = 512;
constexpr int kMaxCoverageSide = 4096;
constexpr std::size_t kMaxCoverageImages = 0xFFFF;  // slots share a 16-bit field of the frame key

// The registered pictures; a name keeps its slot when registered again.
struct CoverageImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    // Starts at 1 and goes up with each replacement; frames resampled from an older revision are
    // rebuilt when next asked for.
    int revision = 0;
};

// Entries are added or overwritten in place, never removed, so a slot stored in a SpriteSpec keeps
// naming the same picture. A reference to an entry does not last as well: adding a picture may
// move them all.
std::vector<CoverageImage>& CoverageImages() {
    static std::vector<CoverageImage> images;
    return images;
}

int CoverageSlot(std::string_view name) {
    const auto& images = CoverageImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// One axis of a separable resample: a tent filter as wide as a source pixel when enlarging and
// as wide as a target pixel when shrinking, so both directions stay smooth without aliasing.
std::vector<float> ResampleRows(const std::vector<float>& in, int inW, int rows, int outW) {
    std::vector<float> out(static_cast<std::size_t>(outW) * static_cast<std::size_t>(rows), 0.0f);
    const float scale = static_cast<float>(inW) / static_cast<float>(outW);
    const float radius = std::max(1.0f, scale);
    std::vector<float> weights;
    for (int x = 0; x < outW; ++x) {
        // Maps the centre of the target pixel into source pixels. Shrinking 4 to 2, the scale and
        // radius are 2 and the first centre is 0.5, so source pixels 0 to 3 weigh 0.75, 0.75, 0.25
        // and 0.
        const float centre = (static_cast<float>(x) + 0.5f) * scale - 0.5f;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - radius)));
        const int hi = std::min(inW - 1, static_cast<int>(std::ceil(centre + radius)));
        const int count = hi - lo + 1;
        weights.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
        float total = 0.0f;
        for (int k = 0; k < count; ++k) {
            weights[static_cast<std::size_t>(k)] =
                std::max(0.0f, 1.0f - std::fabs(static_cast<float>(lo + k) - centre) / radius);
            total += weights[static_cast<std::size_t>(k)];
        }
        if (total <= 0.0f) continue;
        for (int y = 0; y < rows; ++y) {
            const float* src = &in[static_cast<std::size_t>(y) * static_cast<std::size_t>(inW)];
            float sum = 0.0f;
            for (int k = 0; k < count; ++k) sum += src[lo + k] * weights[static_cast<std::size_t>(k)];
            // Dividing by the total makes up for the part of the tent cut off at the edges. In the
            // 4 to 2 case the weights add up to 1.75, and without this the border would come out
            // too strong.
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(outW) + static_cast<std::size_t>(x)] = sum / total;
        }
    }
    return out;
}

// Transposes a rows x cols grid.
std::vector<float> Transpose(const std::vector<float>& in, int cols, int rows) {
    std::vector<float> out(in.size());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            out[static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y)] =
                in[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x)];
        }
    }
    return out;
}

// The picture at width x height: rows first, then (transposed) columns.
std::vector<uint8_t> Resample(const CoverageImage& image, int width, int height) {
    // Stays in floats through both passes so that rounding happens once, at the end. The grid goes
    // from image.width x image.height to width x image.height, is turned on its side for the
    // second pass, and is turned back to row order.
    std::vector<float> grid(image.coverage.begin(), image.coverage.end());
    grid = ResampleRows(grid, image.width, image.height, width);
    grid = Transpose(grid, width, image.height);
    grid = ResampleRows(grid, image.height, width, height);
    grid = Transpose(grid, height, width);
    std::vector<uint8_t> out(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(grid[i]), 0L, 255L));
    }
    return out;
}

}  // namespace

bool RegisterCoverageImage(std::string name, int width, int height, std::vector<uint8_t> coverage) {
    std::string problem;
    if (name.empty() || name.find(':') != std::string::npos) {
        problem = "its name must be plain text without ':'";
    } else if (CoverageSlot(name) < 0 && ParseSpriteName(name)) {
        problem = "the name is one of the built-in sprites";
    } else if (width <= 0 || height <= 0 || width > kMaxCoverageSide || height > kMaxCoverageSide) {
        problem = "its size " + std::to_string(width) + " x " + std::to_string(height) + " is not 1 to " +
                  std::to_string(kMaxCoverageSide) + " pixels a side";
    } else if (coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        problem = "it has " + std::to_string(coverage.size()) + " bytes for " + std::to_string(width) + " x " +
                  std::to_string(height) + " pixels";
    }
    if (!problem.empty()) {
        detail::LogWarning("the picture '" + name + "' is not registered: " + problem);
        return false;
    }
    auto& images = CoverageImages();
    const int slot = CoverageSlot(name);
    // The limit holds for new names only; replacing a picture still works when the list is full.
    if (slot < 0 && images.size() >= kMaxCoverageImages) {
        detail::LogWarning("the picture '" + name + "' is not registered: there are already " +
                           std::to_string(images.size()) + " pictures");
        return false;
    }
    if (slot >= 0) {
        CoverageImage& image = images[static_cast<std::size_t>(slot)];
        image.width = width;
        image.height = height;
        image.coverage = std::move(coverage);
        // The slot stays the same, so specs already parsed show the new picture, and the raised
        // revision makes GetCoverage drop frames cached from the old one.
        ++image.revision;
        return true;
    }
    images.push_back({std::move(name), width, height, std::move(coverage), 1});
    return true;
}

bool HasCoverageImage(std::string_view name) { return CoverageSlot(name) >= 0; }

std::optional<SpriteSpec> ParseSpriteName(std::string_view name) {
    const auto parts = SplitName(name);
    if (parts.empty() || parts.size() > 3 || parts[0].empty()) return std::nullopt;
    const std::string_view kind = parts[0];
    SpriteSpec spec;
    // A missing part takes the fallback, while a part that is present but bad fails the whole
    // name: "rounded" gives 16, "rounded:8" gives 8 and "rounded:" gives nothing.
    auto number = [&](size_t i, float fallback, float& out) {
        if (parts.size() <= i) {
            out = fallback;
            return true;
        }
        return ParseNumber(parts[i], out);
    };
    if (kind == "white" && parts.size() == 1) {
        spec.kind = SpriteKind::White;
    } else if (kind == "rounded" && parts.size() <= 2) {
        spec.kind = SpriteKind::Rounded;
        if (!number(1, 16.0f, spec.a)) return std::nullopt;
    } else if (kind == "circle" && parts.size() == 1) {
        spec.kind = SpriteKind::Circle;
    } else if (kind == "ring" && parts.size() <= 2) {
        spec.kind = SpriteKind::Ring;
        if (!number(1, 8.0f, spec.a) || spec.a <= 0.0f) return std::nullopt;
    } else if (kind == "shadow") {
        spec.kind = SpriteKind::Shadow;
        // The blur must be above zero, but a corner radius of 0 is accepted.
        if (!number(1, 24.0f, spec.a) || !number(2, 16.0f, spec.b) || spec.a <= 0.0f) return std::nullopt;
    } else if (kind == "gradient" && parts.size() <= 2) {
        spec.kind = SpriteKind::Gradient;
        if (parts.size() == 2) {
            if (parts[1] == "horizontal") {
                spec.horizontal = true;
            } else if (parts[1] != "vertical") {
                return std::nullopt;
            }
        }
    } else if (parts.size() == 1) {
        if (const int icon = detail::IconIndex(kind); icon >= 0) {
            spec.kind = SpriteKind::Icon;
            spec.icon = icon;
        } else if (const int slot = CoverageSlot(kind); slot >= 0) {
            spec.kind = SpriteKind::Coverage;
            spec.image = slot;
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return spec;
}

const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < detail::IconCount(); ++i) n.emplace_back(detail::IconName(i));
        return n;
    }();
    return names;
}

int SpriteLibrary::SizeBucket(float pixels) {
    // The 0.01 forgives float noise: 64.005 stays at 64 instead of jumping to 72. Zero and
    // negative sizes count as one pixel and end up as 4; 130 becomes 144, and 600 is held to 512.
    const int p = std::max(1, static_cast<int>(std::ceil(pixels - 0.01f)));
    int step = 16;
    if (p <= 64) {
        step = 4;
    } else if (p <= 128) {
        step = 8;
    }
    return std::min(kMaxRaster, (p + step - 1) / step * step);
}

// Adds the atlas region to the drawing settings in shape and caches the result. A failed
// allocation is not cached, so a later call tries again. An existing key is not overwritten by
// emplace, so callers look it up first.
std::optional<SpriteFrame> SpriteLibrary::Make(uint64_t key, int width, int height, const std::vector<uint8_t>& alpha,
                                               const SpriteFrame& shape) {
    const auto region = _atlas.Allocate(width, height);
    if (!region) return std::nullopt;
    _atlas.WriteAlpha(*region, alpha.data(), width);
    SpriteFrame frame = shape;
    frame.region = *region;
    _frames.emplace(key, frame);
    return frame;
}

std::optional<SpriteFrame> SpriteLibrary::GetCoverage(const SpriteSpec& spec, glm::vec2 pixels) {
    const auto& images = CoverageImages();
    if (spec.image < 0 || spec.image >= static_cast<int>(images.size())) return std::nullopt;
    const CoverageImage& image = images[static_cast<std::size_t>(spec.image)];
    // Each side is rounded by itself, because the picture is stretched to the rectangle: 100 x 50
    // is resampled to 104 x 52.
    const int width = SizeBucket(pixels.x);
    const int height = SizeBucket(pixels.y);
    const uint64_t key = Key(SpriteKind::Coverage, spec.image, width, height);
    if (const auto found = _frames.find(key); found != _frames.end()) {
        if (_coverageRevisions[key] == image.revision) return found->second;
        // The stale frame has to go before Make runs, or its emplace would keep the old one.
        _frames.erase(found);
    }
    SpriteFrame shape;
    shape.uvInset = 0.5f;
    auto frame = Make(key, width, height, Resample(image, width, height), shape);
    if (frame) _coverageRevisions[key] = image.revision;
    return frame;
}

std::optional<SpriteFrame> SpriteLibrary::Get(const SpriteSpec& spec, glm::vec2 pixels, float pixelsPerUnit) {
    if (spec.kind == SpriteKind::Coverage) return GetCoverage(spec, pixels);
    if (spec.kind == SpriteKind::White) {
        SpriteFrame white;
        white.region = _atlas.White();
        white.uvInset = 1.0f;
        return white;
    }
    uint64_t key = 0;
    switch (spec.kind) {
        case SpriteKind::Rounded:
            // The key leaves out the drawn size, since nine-slicing lets one bitmap serve every
            // rectangle. A radius of 16 units at 2 pixels per unit gives 32, which is also the
            // border.
            key = Key(spec.kind, std::min(kMaxRaster / 2, Pixels(spec.a, pixelsPerUnit, 1)), 0, 0);
            break;
        case SpriteKind::Shadow:
            key = Key(spec.kind, std::min(kMaxRaster / 4, Pixels(spec.a, pixelsPerUnit, 1)),
                      std::min(kMaxRaster / 4, Pixels(spec.b, pixelsPerUnit, 0)), 0);
            break;
        case SpriteKind::Circle:
            key = Key(spec.kind, SizeBucket(std::max(pixels.x, pixels.y)), 0, 0);
            break;
        case SpriteKind::Ring:
            // Thickness is keyed in quarter pixels, so close values stay distinct: 8 units at 1.5
            // pixels per unit is stored as 48 and rasterised as 12 pixels. The minimum of 4 is one
            // whole pixel.
            key = Key(spec.kind, SizeBucket(std::max(pixels.x, pixels.y)), Pixels(spec.a, pixelsPerUnit * 4.0f, 4), 0);
            break;
        case SpriteKind::Gradient:
            key = Key(spec.kind, spec.horizontal ? 1 : 0, 0, 0);
            break;
        case SpriteKind::Icon:
            // Icons are drawn square inside the rectangle, so the shorter side sets their size.
            key = Key(spec.kind, spec.icon, SizeBucket(std::min(pixels.x, pixels.y)), 0);
            break;
        case SpriteKind::White:
        case SpriteKind::Coverage:
            break;
    }
    if (const auto found = _frames.find(key); found != _frames.end()) return found->second;

    SpriteFrame shape;
    detail::AlphaBitmap bitmap;
    // Sizes are read back from the key, so the bitmap is made from exactly the rounded and limited
    // numbers it is cached under.
    const int a = static_cast<int>((key >> 32) & 0xFFFF);
    const int b = static_cast<int>((key >> 16) & 0xFFFF);
    switch (spec.kind) {
        case SpriteKind::Rounded:
            bitmap = detail::RasterRounded(a);
            shape.sliced = true;
            shape.border = glm::vec4(static_cast<float>(a));
            break;
        case SpriteKind::Shadow:
            bitmap = detail::RasterShadow(a, b);
            shape.sliced = true;
            // The border must cover the whole fade plus the corner: a blur of 24 and a radius of
            // 16 pixels give 64.
            shape.border = glm::vec4(static_cast<float>(2 * a + b));
            break;
        case SpriteKind::Circle:
            bitmap = detail::RasterCircle(a);
            break;
        case SpriteKind::Ring:
            bitmap = detail::RasterRing(a, static_cast<float>(b) / 4.0f);
            break;
        case SpriteKind::Gradient:
            bitmap = detail::RasterGradient(spec.horizontal);
            shape.uvInset = 0.5f;
            break;
        case SpriteKind::Icon:
            bitmap = detail::RasterIcon(spec.icon, b);
            shape.square = true;
            break;
        case SpriteKind::White:
        case SpriteKind::Coverage:
            break;
    }
    return Make(key, bitmap.width, bitmap.height, bitmap.alpha, shape);
}

}  // namespace ui
