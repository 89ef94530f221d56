#pragma once
// A route curve cut into points a couple of metres apart, for drawing it: the waypoint
// circuit's spline sampled by distance along the route, each point laid on the ground by a
// probe the first time it is asked for (so a long route costs rays only where it is drawn).
// The samples are taken anew whenever the circuit holds another route.

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

class WaypointCircuit;

class RouteSamples {
public:
    // Distance down from `from` to the ground within `maxDistance`, or none.
    using GroundProbe = std::function<std::optional<float>(const glm::vec3& from, float maxDistance)>;

    // Samples `circuit` when it holds a route other than the one sampled; true when it did
    // (or when the route went away). None or a circuit without a route: no samples.
    bool Follow(WaypointCircuit* circuit);
    void Clear();

    bool Empty() const { return _samples.size() < 2; }
    int Count() const { return static_cast<int>(_samples.size()); }
    float Length() const { return _length; }
    // Route distance of sample k.
    float DistanceOf(int k) const;
    // The point at a route distance (clamped to the route), on the ground when a probe finds it.
    glm::vec3 At(float distance);
    // The unit direction of the route at a distance, climbs included.
    glm::vec3 Direction(float distance);
    // The route distance of the point nearest to `position`, searched around `hint` (a
    // distance from the last call) first; the whole route when nothing near the hint is close.
    float Locate(const glm::vec3& position, float hint) const;

    float spacing = 2.0f;
    GroundProbe groundProbe;

private:
    struct Sample {
        glm::vec3 curve{0.0f};  // on the spline
        float ground = 0.0f;    // height laid on the ground, once probed
        bool probed = false;
    };
    glm::vec3 Grounded(int k);
    float Nearest(const glm::vec3& position, int first, int last, float& bestSquared) const;

    std::vector<Sample> _samples;
    float _length = 0.0f;
    // What the sampled route looked like, to notice a new one.
    const WaypointCircuit* _circuit = nullptr;
    int _numPoints = 0;
    float _circuitLength = 0.0f;
    glm::vec3 _first{0.0f}, _last{0.0f};
};

}  // namespace game
