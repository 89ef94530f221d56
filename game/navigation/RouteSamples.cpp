/*
 * Cuts a circuit's curve into evenly spaced samples and answers position, direction and
 * nearest-distance questions from them. Follow has to run before the queries and resamples only
 * when the circuit looks different. At and Direction go through Grounded, which probes a sample's
 * ground height once and stores it, whereas Locate works on the raw curve and casts no rays.
 * Distances are derived from sample indexes and the current spacing, so spacing must stay
 * unchanged between sampling and reading.
 */
#include "game/navigation/RouteSamples.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "game/missions/WaypointCircuit.h"

namespace game {
namespace {

constexpr float kProbeAbove = 3.0f;   // the route may run a little under the road between its points
constexpr float kProbeDepth = 8.0f;
constexpr int kBehind = 20;           // samples searched behind the hint
constexpr int kAhead = 60;            // and ahead of it
constexpr float kNearEnough = 25.0f;  // a windowed answer farther than this searches the whole route

}  // namespace

void RouteSamples::Clear() {
    _samples.clear();
    _length = 0.0f;
    _circuit = nullptr;
    _numPoints = 0;
    _circuitLength = 0.0f;
}

bool RouteSamples::Follow(WaypointCircuit* circuit) {
    const bool hasRoute = circuit && circuit->points.size() >= 2 && circuit->Length() > 0.0f;
    if (!hasRoute) {
        // True only on the call that drops a route; further calls without one return false, so the
        // caller resets once.
        const bool had = !_samples.empty() || _circuit;
        Clear();
        return had;
    }
    // The pointer alone is not enough, since the same circuit object can be refilled with another
    // route; point count, length and both end points are compared as well.
    if (circuit == _circuit && circuit->numPoints == _numPoints && circuit->Length() == _circuitLength &&
        circuit->points.front() == _first && circuit->points.back() == _last) {
        return false;
    }
    _circuit = circuit;
    _numPoints = circuit->numPoints;
    _circuitLength = circuit->Length();
    _first = circuit->points.front();
    _last = circuit->points.back();

    _length = _circuitLength;
    const float step = std::max(spacing, 0.1f);
    // A length of 101 with step 2 gives 52 samples: 0 to 50 lie at even distances up to 100, and
    // the last at 101, leaving a final segment of 1 m. DistanceOf caps the last sample's distance
    // accordingly.
    const int count = static_cast<int>(std::ceil(_length / step)) + 1;
    _samples.assign(static_cast<std::size_t>(count), Sample{});
    for (int k = 0; k + 1 < count; ++k) {
        _samples[static_cast<std::size_t>(k)].curve = circuit->GetRoutePosition(static_cast<float>(k) * step);
    }
    // The curve wraps its distance at the full length: the end is the route's last point
    // (a closed circuit ends where it began).
    _samples.back().curve = circuit->isSprint ? _last : _first;
    return true;
}

float RouteSamples::DistanceOf(int k) const {
    return std::min(static_cast<float>(k) * std::max(spacing, 0.1f), _length);
}

glm::vec3 RouteSamples::Grounded(int k) {
    Sample& s = _samples[static_cast<std::size_t>(k)];
    if (!s.probed) {
        // Set before probing, so a miss is remembered too: the sample keeps the curve's height and
        // is not probed again until the route is resampled.
        s.probed = true;
        s.ground = s.curve.y;
        if (groundProbe) {
            const glm::vec3 from = s.curve + glm::vec3(0.0f, kProbeAbove, 0.0f);
            // For a curve height of 10 the ray starts at 13 and reaches down to 5; a hit 3.2 below
            // the start puts the ground at 9.8.
            if (const std::optional<float> down = groundProbe(from, kProbeDepth)) s.ground = from.y - *down;
        }
    }
    return {s.curve.x, s.ground, s.curve.z};
}

glm::vec3 RouteSamples::At(float distance) {
    if (_samples.empty()) return glm::vec3(0.0f);
    if (_samples.size() == 1) return Grounded(0);
    const float step = std::max(spacing, 0.1f);
    const float d = std::clamp(distance, 0.0f, _length);
    // The upper bound keeps k + 1 valid at the very end: with length 100 and step 2, d = 100 would
    // give k = 50, the last sample, so k becomes 49 and t becomes 1.
    const int k = std::clamp(static_cast<int>(d / step), 0, Count() - 2);
    const float from = DistanceOf(k);
    const float span = DistanceOf(k + 1) - from;
    const float t = span > 0.0f ? std::clamp((d - from) / span, 0.0f, 1.0f) : 0.0f;
    return glm::mix(Grounded(k), Grounded(k + 1), t);
}

glm::vec3 RouteSamples::Direction(float distance) {
    if (Empty()) return {0.0f, 0.0f, 1.0f};
    const float step = std::max(spacing, 0.1f);
    const int k = std::clamp(static_cast<int>(std::clamp(distance, 0.0f, _length) / step), 0, Count() - 2);
    const glm::vec3 d = Grounded(k + 1) - Grounded(k);
    const float length = glm::length(d);
    // Coinciding samples have no direction; +Z is returned rather than dividing by zero.
    return length > 1e-5f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Projects the position onto each segment that starts at samples first to last - 1 and returns the
// route distance of the closest foot. bestSquared is both the limit to beat and the result; on a
// tie the earlier segment wins, and if nothing beats it the return value is 0.
float RouteSamples::Nearest(const glm::vec3& position, int first, int last, float& bestSquared) const {
    float best = 0.0f;
    for (int k = first; k < last; ++k) {
        const glm::vec3& a = _samples[static_cast<std::size_t>(k)].curve;
        const glm::vec3 ab = _samples[static_cast<std::size_t>(k + 1)].curve - a;
        const float ab2 = glm::dot(ab, ab);
        const float t = ab2 > 0.0f ? std::clamp(glm::dot(position - a, ab) / ab2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 off = a + ab * t - position;
        const float d2 = glm::dot(off, off);
        if (d2 < bestSquared) {
            bestSquared = d2;
            best = DistanceOf(k) + (DistanceOf(k + 1) - DistanceOf(k)) * t;
        }
    }
    return best;
}

float RouteSamples::Locate(const glm::vec3& position, float hint) const {
    if (Empty()) return 0.0f;
    const int last = Count() - 1;
    const int h = static_cast<int>(std::clamp(hint, 0.0f, _length) / std::max(spacing, 0.1f));
    float bestSquared = std::numeric_limits<float>::max();
    // At the default spacing the window covers about 40 m behind the hint and 120 m ahead, so
    // where the route passes close to itself, the answer stays on the stretch the car was on.
    const float windowed = Nearest(position, std::max(0, h - kBehind), std::min(last, h + kAhead), bestSquared);
    if (bestSquared <= kNearEnough * kNearEnough) return windowed;
    // Lost (a new route, a jump, a wrong turn): the nearest sample of the whole route, then the
    // segments on either side of it.
    int nearest = 0;
    float nearestSquared = std::numeric_limits<float>::max();
    for (int k = 0; k <= last; ++k) {
        const glm::vec3 off = _samples[static_cast<std::size_t>(k)].curve - position;
        const float d2 = glm::dot(off, off);
        if (d2 < nearestSquared) {
            nearestSquared = d2;
            nearest = k;
        }
    }
    float refinedSquared = std::numeric_limits<float>::max();
    const float refined = Nearest(position, std::max(0, nearest - 1), std::min(last, nearest + 1), refinedSquared);
    // The segments beside the nearest sample need not hold the nearest point, so the windowed
    // answer stays unless the refined one is strictly closer.
    return refinedSquared < bestSquared ? refined : windowed;
}

}  // namespace game
