#pragma once
// Drives the player's car by itself along the current route: it keeps to the lane's centre
// (through a junction on a curve from the lane it arrives on to the lane it leaves on, not on
// the chord that cuts the corner), brakes before bends in time, passes slower traffic on the
// left when the way is clear and keeps its distance when not, and backs out when stuck. It
// feeds the same on-screen controls a player would touch, so the car behaves as under a
// player's hands. Used by the flow tests, the benchmarks, the demo mode and the measurement
// of the career's time limits, which drives it as a player who is not perfect.

#include <vector>

#include <glm/glm.hpp>

#include "game/core/Engine.h"

namespace game {

class CarController;

// A route's lane as a dense line, a point every metre or so. The route's points lie on lane
// centres; between two of them the line is a curve that leaves the first along its lane and
// arrives at the second along its lane. A long leg keeps its own direction at both ends, so
// a straight lane stays straight, and a short leg across a junction bends from the direction
// of the lane before it to the direction of the lane after it, round the corner as the lane
// would run, instead of cutting across it.
class LanePath {
public:
    void Build(const std::vector<glm::vec3>& points);
    void Clear();
    bool Empty() const { return _points.size() < 2; }
    float Length() const { return _distances.empty() ? 0.0f : _distances.back(); }

    glm::vec3 PositionAt(float distance) const;
    // Unit direction on the ground (y = 0).
    glm::vec3 DirectionAt(float distance) const;
    // How sharply the lane bends there, 1 / radius, from the turn over a few metres.
    float CurvatureAt(float distance) const;
    // The distance along the line of the point nearest to `position` among the points between
    // `from` and `to` along the line.
    float Project(const glm::vec3& position, float from, float to) const;
    // Horizontal distance from `position` to the line near `distance` along it.
    float DistanceTo(const glm::vec3& position, float distance) const;

private:
    std::size_t IndexAt(float distance) const;

    std::vector<glm::vec3> _points;
    std::vector<float> _distances;
};

class Autopilot : public Component {
public:
    Ref<CarController> carController;
    float cruiseSpeedKmh = 75.0f;   // on straights
    // When above 0, the cruise speed is this share of the car's top speed instead.
    float topSpeedShare = 0.0f;
    float lateralAccel = 5.5f;      // m/s² it is willing to corner at
    float minCornerSpeedKmh = 18.0f;
    float brakingDecel = 4.5f;      // m/s² it plans to brake at before a bend
    // At a route's end, where the next route's way on is not known yet.
    float routeEndSpeedKmh = 50.0f;
    // After each checkpoint (each new route once the first has been driven) it keeps off the
    // throttle for this long, coasting with a touch of brake, while it takes the new way in.
    float reactionSeconds = 0.0f;
    bool useNitro = false;
    // A demo drives on and on: it tops the tank up before it runs dry, as a player would
    // at a station, instead of stopping at the refill offer.
    bool keepFuelled = false;

    // A player who is not perfect: held to 85 % of the car's top speed, braking before bends
    // as usual, and a second's reaction at each checkpoint. The career's time limits are
    // measured against this driver in the default car.
    void UseImperfectDriver();

    void Update() override;
    void OnDisable() override;

    int StuckEscapes() const { return _escapes; }
    const LanePath& Lane() const { return _lane; }
    // Distance driven along the current route's lane.
    float LaneProgress() const { return _along; }

private:
    struct Obstacle {
        bool found = false;
        float gap = 0.0f;    // along the lane from the car's measuring point
        float speed = 0.0f;  // along the lane, m/s
    };
    static constexpr float kPassOffset = 2.6f;  // metres to the left of the lane's centre

    bool TakeRoute(const std::vector<glm::vec3>& points);
    glm::vec3 LinePoint(float distance, float offset) const;
    // The first traffic car on the line `offset` to the left of the lane, between `from` and
    // `to` metres ahead.
    Obstacle FirstCarOn(float offset, float from, float to) const;
    // The speed the traffic ahead allows (m/s); moves out to pass a slower car when it can.
    float MindTraffic(float speed, float dt);
    float PlannedSpeed(float speed) const;
    float SteerFor(const glm::vec3& aim, float speed, float dt);

    LanePath _lane;
    std::vector<glm::vec3> _routePoints;  // the route the lane was built from
    float _along = 0.0f;
    glm::vec3 _position{0.0f};  // the car's, this frame
    bool _hasPosition = false;
    bool _rollingBack = false;
    glm::vec3 _forward{0.0f, 0.0f, 1.0f};
    float _reactionTime = 0.0f;
    float _offset = 0.0f;    // to the left of the lane's centre while passing
    float _passTime = 0.0f;  // left of the current pass
    float _passOffset = kPassOffset;
    bool _passSlowly = false;  // a pass on a bend
    float _waitedBehind = 0.0f;
    int _routes = 0;
    // How strongly the car turns for a given steering input, learnt while driving (the
    // steering model's own lock at speed is not known here); 1 = as first guessed.
    float _steerScale = 1.0f;
    float _maxSteerDeg = 34.0f;  // the car's, from its catalogue entry when known
    float _wheelbase = 2.5f;
    float _lastHeading = 0.0f;
    float _lastSteer = 0.0f;
    float _aimAngle = 0.0f;  // bearing of the aim point, + right
    bool _hasHeading = false;

    float _stuckTime = 0.0f;
    float _reverseTime = 0.0f;
    float _avoidTime = 0.0f;
    int _escapes = 0;
};

}  // namespace game
