/*
 * Maps progress between 0 and 1 to eased progress, and converts between eases and their names.
 * Evaluate settles the end points itself and passes the open interval between them to Curve, which
 * holds one formula per ease. A single table of names serves lookup in both directions and the
 * list of all eases. The one piece of state that changes is the set of unknown names ParseEase has
 * already warned about.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <set>
#include <string>

#include "platform/tween/detail/Report.h"

namespace tween {
namespace {

constexpr double Pi = std::numbers::pi;

struct NamedEase {
    Ease ease;
    std::string_view name;
};

// The size is written out and must follow the entries: one linear ease plus ten families of three
// make 31. A larger size would leave trailing entries with empty names.
constexpr std::array<NamedEase, 31> Names{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
}};

constexpr std::array<Ease, Names.size()> MakeAll() {
    std::array<Ease, Names.size()> all{};
    for (std::size_t i = 0; i < Names.size(); ++i) all[i] = Names[i].ease;
    return all;
}
// Built at compile time with static lifetime, so the span returned by AllEases stays valid for the
// whole run.
constexpr std::array<Ease, Names.size()> All = MakeAll();

// Four parabolas of the same steepness, each lower bounce shifted to its own centre and raised by
// its lowest value. Since n equals d squared, the pieces meet at 1: at t = 1/d the first gives 1,
// and the second gives 0.25 + 0.75. The last one also reaches 1 at t = 1.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Callers guarantee 0 < t < 1; the end points are pinned in Evaluate.
double Curve(Ease ease, double t) {
    // Sets how far the back eases overshoot: OutBack peaks near 1.1 at about t = 0.58.
    constexpr double back = 1.70158;
    constexpr double backInOut = back * 1.525;
    // The sine's angular step: with t scaled by 10, one swing takes 0.3 of the duration; the
    // in-out form scales t by 20 and swings once per 0.225.
    constexpr double elastic = 2.0 * Pi / 3.0;
    constexpr double elasticInOut = 2.0 * Pi / 4.5;
    const bool firstHalf = t < 0.5;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * Pi / 2.0);
        case Ease::OutSine: return std::sin(t * Pi / 2.0);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0) / 2.0;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
        // The power in-out eases scale their first half so that both halves meet at 0.5: here 2 *
        // 0.25 on one side and 1 - 1/2 on the other.
        case Ease::InOutQuad: return firstHalf ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic: return firstHalf ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InQuart: return std::pow(t, 4.0);
        case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart: return firstHalf ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::InQuint: return std::pow(t, 5.0);
        case Ease::OutQuint: return 1.0 - std::pow(1.0 - t, 5.0);
        case Ease::InOutQuint: return firstHalf ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
        // Near t = 0 this tends to 2^-10, about 0.001, and not to zero, so the exact start comes
        // from Evaluate.
        case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return firstHalf ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return firstHalf ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                             : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InBack: return (back + 1.0) * t * t * t - back * t * t;
        case Ease::OutBack: return 1.0 + (back + 1.0) * std::pow(t - 1.0, 3.0) + back * std::pow(t - 1.0, 2.0);
        case Ease::InOutBack:
            return firstHalf ? (std::pow(2.0 * t, 2.0) * ((backInOut + 1.0) * 2.0 * t - backInOut)) / 2.0
                             : (std::pow(2.0 * t - 2.0, 2.0) * ((backInOut + 1.0) * (t * 2.0 - 2.0) + backInOut) + 2.0) /
                                   2.0;
        case Ease::InElastic: return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * elastic);
        // The offset 0.75 is a quarter of the sine's period of 3, so at t = 0 the sine is -1 and
        // the curve starts from 0.
        case Ease::OutElastic: return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * elastic) + 1.0;
        case Ease::InOutElastic:
            return firstHalf ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * elasticInOut)) / 2.0
                             : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * elasticInOut)) / 2.0 +
                                   1.0;
        // The in form is the out form turned about the centre, so a change to OutBounce alters all
        // three bounce eases.
        case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2
            // = (1 - 0.765625) / 2, about 0.117.
            return firstHalf ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // A value that matches no case eases linearly, in line with the fallback name in EaseName.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Pinning the ends (NaN counts as the start) is what lets a finished tween land on its
    // end value bit for bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The result is not clamped: back and elastic eases leave the range 0 to 1 on purpose of their
    // formulas, so callers must accept values outside it.
    return static_cast<float>(Curve(ease, t));
}

std::string_view EaseName(Ease ease) {
    for (const NamedEase& n : Names)
        if (n.ease == ease) return n.name;
    return "Linear";
}

std::span<const Ease> AllEases() { return All; }

// The match is exact and case-sensitive: "linear" finds nothing. An empty result lets a caller
// tell an unknown name from a real Linear.
std::optional<Ease> TryParseEase(std::string_view name) {
    for (const NamedEase& n : Names)
        if (n.name == name) return n.ease;
    return std::nullopt;
}

Ease ParseEase(std::string_view name) {
    if (const std::optional<Ease> ease = TryParseEase(name)) return *ease;

    static std::mutex mutex;
    // Lives across calls, so each distinct unknown name is reported once per run.
    static std::set<std::string, std::less<>> reported;
    bool first = false;
    {
        // The lock covers just the insertion, whose second member is true for a new name; the
        // message is built and sent after it is released.
        const std::lock_guard lock(mutex);
        first = reported.emplace(name).second;
    }
    if (first) {
        std::string valid;
        for (const NamedEase& n : Names) {
            if (!valid.empty()) valid += ", ";
            valid += n.name;
        }
        detail::Warn("unknown ease \"" + std::string(name) + "\", using Linear; valid names: " + valid);
    }
    return Ease::Linear;
}

}  // namespace tween
