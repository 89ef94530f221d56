#pragma once
// Easing curves. Every curve maps 0 to exactly 0 and 1 to exactly 1; Back and Elastic
// overshoot in between. Designer data names curves by their enumerator names ("InOutExpo").

#include <optional>
#include <span>
#include <string_view>

namespace tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when nobody sets an ease.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; t outside that range is clamped first.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);
std::span<const Ease> AllEases();

// Exact, case-sensitive match on the enumerator name.
std::optional<Ease> TryParseEase(std::string_view name);
// As TryParseEase, but an unknown name is logged (once per name, with the valid names)
// and gives Linear.
Ease ParseEase(std::string_view name);

}  // namespace tween
