/*
 * Turns an ordered list of route objects into cached points with running distances, then answers
 * queries from that cache. Object positions are read only while caching, so an object that moves
 * later does not change the route until it is cached again. GetRoutePosition maps a distance to a
 * spline point and GetRouteNearPoint maps a position back to a distance. Both measure along the
 * straight pieces, so a distance from one can be passed to the other.
 */
#include "game/missions/WaypointCircuit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Vectors of length 0.00001 or less become zero, which avoids a division by zero when two points
// coincide.
glm::vec3 Unit(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

void WaypointCircuit::Awake() {
    if (waypointList.items.size() > 1) CachePositionsAndDistances();
    numPoints = static_cast<int>(waypointList.items.size());
}

void WaypointCircuit::Init(const std::vector<GameObject*>& pathRace, bool isRaceSprint) {
    isSprint = isRaceSprint;
    waypointList = WaypointList{};
    waypointList.circuit = this;
    const GameObject* last = nullptr;
    for (GameObject* go : pathRace) {
        // A, A, B, A becomes A, B, A: only neighbours merge, since a repeat would add a segment of
        // no length. The empty check lets the first entry in even if it is null, like the initial
        // last.
        if (!waypointList.items.empty() && go == last) continue;
        waypointList.items.emplace_back(go);
        last = go;
    }
    points.clear();
    distances.clear();
    // A new route may report its own lack of points once more.
    _reportedEmpty = false;
    if (waypointList.items.size() > 1) CachePositionsAndDistances();
    numPoints = static_cast<int>(waypointList.items.size());
    _length = distances.empty() ? 0.0f : distances.back();
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& w = waypointList.items;
    const std::size_t n = w.size();
    float accumulated = 0.0f;
    if (n == 0) {
        points.clear();
        distances.clear();
        return;
    }
    if (isSprint) {
        points.assign(n, glm::vec3(0.0f));
        distances.assign(n, 0.0f);
        // Objects 3 and then 4 units apart give distances 0, 3, 7; the last point starts no
        // segment and is filled in after the loop.
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const GameObject* a = w[k].Get();
            const GameObject* b = w[k + 1].Get();
            if (!a || !b) continue;
            const glm::vec3 pa = a->GetTransform().Position();
            points[k] = pa;
            distances[k] = accumulated;
            accumulated += glm::distance(pa, b->GetTransform().Position());
        }
        if (const GameObject* end = w[n - 1].Get()) points[n - 1] = end->GetTransform().Position();
        distances[n - 1] = accumulated;
    } else {
        points.assign(n + 1, glm::vec3(0.0f));
        distances.assign(n + 1, 0.0f);
        // Running to n inclusive caches the first object again at the end: sides of 3, 4 and 5
        // give distances 0, 3, 7, 12, where 12 is the full lap.
        for (std::size_t k = 0; k <= n; ++k) {
            const GameObject* a = w[k % n].Get();
            const GameObject* b = w[(k + 1) % n].Get();
            if (!a || !b) continue;
            const glm::vec3 pa = a->GetTransform().Position();
            points[k] = pa;
            distances[k] = accumulated;
            accumulated += glm::distance(pa, b->GetTransform().Position());
        }
    }
}

bool WaypointCircuit::HasPoints() {
    if (!points.empty()) return true;
    if (!_reportedEmpty) {
        Log::Error("WaypointCircuit " + GetGameObject().Name() +
                   ": the route has no cached points; build it with Init before asking for positions");
        _reportedEmpty = true;
    }
    return false;
}

float WaypointCircuit::GetLength() {
    // Zero stands for a length not read yet, as after Awake, which fills the cache without setting
    // it.
    if (_length == 0.0f && !distances.empty()) _length = distances.back();
    return _length;
}

glm::vec3 WaypointCircuit::CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                      const glm::vec3& p3, float t) {
    // The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 only shape the bend between
    // them.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
}

glm::vec3 WaypointCircuit::GetRoutePosition(float dist) {
    if (!HasPoints()) return glm::vec3(0.0f);
    if (_length == 0.0f) _length = distances.back();
    float d = dist;
    // Wraps the distance into the route, negative values included: with length 100, 250 becomes 50
    // and -10 becomes 90.
    if (_length != 0.0f) d = dist - std::floor(dist / _length) * _length;

    const int count = static_cast<int>(distances.size());
    int point = 0;
    while (point < count && distances[point] < d) ++point;
    // Only a Length longer than the cached route gets here; its end is the nearest answer.
    point = std::min(point, count - 1);

    // The segment ends at the first cached distance not below d. With distances 0, 40, 100 and d =
    // 50, point is 2, the segment runs from 1 to 2 and i is 10 / 60, about 0.17. At d = 0 both
    // ends are point 0.
    p1n = std::max(point - 1, 0);
    p2n = point;
    p0n = point - 2;
    p3n = point + 1;

    const float a = distances[p1n];
    const float b = distances[p2n];
    // Equal distances, as at the very start, would divide by zero; i = 0 then yields P1 itself.
    i = a != b ? std::clamp((d - a) / (b - a), 0.0f, 1.0f) : 0.0f;

    P1 = points[p1n];
    P2 = points[p2n];
    if (p0n >= 0) {
        P0 = points[p0n];
    } else {
        // Before the first point, a sprint mirrors P2 through P1 to get a neighbour, while a
        // closed route takes its last object.
        P0 = isSprint ? 2.0f * P1 - P2 : points[std::max(numPoints - 1, 0)];
    }
    if (p3n < numPoints && p3n < count) {
        P3 = points[p3n];
    } else {
        P3 = isSprint ? 2.0f * P2 - P1 : points[0];
    }
    return CatmullRom(P0, P1, P2, P3, i);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
    const glm::vec3 p1 = GetRoutePosition(dist);
    // The direction is taken from a second sample 0.1 units ahead, so the scratch fields
    // afterwards describe that second query.
    const glm::vec3 p2 = GetRoutePosition(dist + 0.1f);
    return {p1, Unit(p2 - p1)};
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRouteNearPoint(const glm::vec3& position, float& distance) const {
    distance = 0.0f;
    const int count = static_cast<int>(points.size());
    if (count == 0) return {};

    int closest = 0;
    float closestSq = std::numeric_limits<float>::infinity();
    for (int k = 0; k < count; ++k) {
        const glm::vec3 diff = points[k] - position;
        const float sq = glm::dot(diff, diff);
        if (sq < closestSq) {
            closestSq = sq;
            closest = k;
        }
    }
    // With closest = 10 in a long route, start is 5 and end is 15; the loop then checks the
    // segments starting at 5 to 13.
    const int start = std::clamp(closest - 5, 0, count - 1);
    const int end = std::clamp(closest + 5, 0, count - 1);
    if (start >= end - 1) return {};

    int bestSegment = -1;
    float bestAlong = 0.0f;
    float bestMagnitude = std::numeric_limits<float>::max();
    glm::vec3 bestPoint(0.0f);
    for (int s = start; s <= end - 2; ++s) {
        const glm::vec3 a = points[s];
        const glm::vec3 ab = points[s + 1] - a;
        const float abSq = glm::dot(ab, ab);
        // Projects the position onto the segment. For a at the origin, ab = (10, 0, 0) and
        // position (4, 3, 0), the factor is 40 / 100, so proj is (4, 0, 0) and the gap is 3. A
        // segment without length keeps a as its candidate.
        const glm::vec3 proj = abSq > 1e-12f ? ab * (glm::dot(position - a, ab) / abSq) : glm::vec3(0.0f);
        glm::vec3 candidate;
        // A projection pointing backwards is held at the segment's start, and one longer than the
        // segment at its end.
        if (glm::dot(proj, ab) < 0.0f) {
            candidate = a;
        } else if (glm::dot(proj, proj) > abSq) {
            candidate = points[s + 1];
        } else {
            candidate = a + proj;
        }
        const float m = glm::length(candidate - position);
        if (m <= bestMagnitude) {  // later segments win ties
            bestMagnitude = m;
            bestSegment = s;
            bestAlong = glm::length(candidate - a);
            bestPoint = candidate;
        }
    }
    if (bestSegment < 0) return {};
    distance = distances[bestSegment] + bestAlong;
    return {bestPoint, Unit(points[bestSegment + 1] - points[bestSegment])};
}

void WaypointCircuit::AddWaypointsFromChildren() {
    std::vector<GameObject*> children;
    for (const auto& child : GetGameObject().Children()) children.push_back(child.get());
    // Names compare as text, so Point10 comes before Point2. Only the list is replaced here; the
    // cached points stay as they were.
    std::sort(children.begin(), children.end(), TransformNameComparer{});
    waypointList = WaypointList{};
    waypointList.circuit = this;
    for (GameObject* go : children) waypointList.items.emplace_back(go);
}

void WaypointCircuit::Test() {
    waypointList = WaypointList{};
    waypointList.circuit = this;
    for (const auto& child : GetGameObject().Children()) waypointList.items.emplace_back(child.get());
}

}  // namespace game
