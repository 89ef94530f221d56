#include "platform/ui/Sprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ui/detail/SpriteRaster.h"

namespace ui {

namespace {

// Splits "kind:a:b" into at most three parts.
std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (parts.size() < 4) {
        const size_t colon = name.find(':', start);
        parts.push_back(name.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return parts;
}

bool ParseNumber(std::string_view text, float& out) {
    if (text.empty()) return false;
    float v = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !(v >= 0.0f) || v > 4096.0f) return false;
    out = v;
    return true;
}

uint64_t Key(SpriteKind kind, int a, int b, int c) {
    return (static_cast<uint64_t>(kind) << 56) | (static_cast<uint64_t>(a & 0xFFFF) << 32) |
           (static_cast<uint64_t>(b & 0xFFFF) << 16) | static_cast<uint64_t>(c & 0xFFFF);
}

int Pixels(float units, float pixelsPerUnit, int minimum) {
    return std::max(minimum, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

constexpr int kMaxRaster = 512;

}  // namespace

std::optional<SpriteSpec> ParseSpriteName(std::string_view name) {
    const auto parts = SplitName(name);
    if (parts.empty() || parts.size() > 3 || parts[0].empty()) return std::nullopt;
    const std::string_view kind = parts[0];
    SpriteSpec spec;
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
        const int icon = detail::IconIndex(kind);
        if (icon < 0) return std::nullopt;
        spec.kind = SpriteKind::Icon;
        spec.icon = icon;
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
    const int p = std::max(1, static_cast<int>(std::ceil(pixels - 0.01f)));
    int step = 16;
    if (p <= 64) {
        step = 4;
    } else if (p <= 128) {
        step = 8;
    }
    return std::min(kMaxRaster, (p + step - 1) / step * step);
}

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

std::optional<SpriteFrame> SpriteLibrary::Get(const SpriteSpec& spec, glm::vec2 pixels, float pixelsPerUnit) {
    if (spec.kind == SpriteKind::White) {
        SpriteFrame white;
        white.region = _atlas.White();
        white.uvInset = 1.0f;
        return white;
    }
    uint64_t key = 0;
    switch (spec.kind) {
        case SpriteKind::Rounded:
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
            key = Key(spec.kind, SizeBucket(std::max(pixels.x, pixels.y)), Pixels(spec.a, pixelsPerUnit * 4.0f, 4), 0);
            break;
        case SpriteKind::Gradient:
            key = Key(spec.kind, spec.horizontal ? 1 : 0, 0, 0);
            break;
        case SpriteKind::Icon:
            key = Key(spec.kind, spec.icon, SizeBucket(std::min(pixels.x, pixels.y)), 0);
            break;
        case SpriteKind::White:
            break;
    }
    if (const auto found = _frames.find(key); found != _frames.end()) return found->second;

    SpriteFrame shape;
    detail::AlphaBitmap bitmap;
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
            break;
    }
    return Make(key, bitmap.width, bitmap.height, bitmap.alpha, shape);
}

}  // namespace ui
