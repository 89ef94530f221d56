#pragma once
// A car that drives itself along a WaypointContainer: it steers toward a point a little ahead
// on the route, slows down in time for corners, and keeps its distance to whatever is in front
// of it (cars, walls, the player), stopping behind it if it has to. Without a container of its
// own it takes the first one of the scene.

#include <cstdint>
#include <limits>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicle/CarPhysics.h"
#include "platform/vehicle/WaypointContainer.h"

namespace vehicle {

class AICarController : public CarPhysics {
public:
    engine::Ref<WaypointContainer> waypoints;
    float targetSpeedKmh = 50.0f;
    float keepDistance = 6.0f;   // metres left free in front of the bumper
    float cornerGrip = 0.55f;    // share of the tyres' grip used in corners
    float planDeceleration = 4.0f;  // m/s^2 the car plans its slowing down with
    std::uint32_t obstacleMask = physics::kAllLayers;

    // Heads for this waypoint next (a car placed at point i is told i + 1).
    void SetTargetWaypoint(int index);
    int TargetWaypoint() const { return _target; }
    // Free road ahead as the last look found it; infinity when nothing was in range.
    float ObstacleDistance() const { return _obstacle; }
    WaypointContainer* Route();

protected:
    CarControls DriveControls(float dt) override;

private:
    // A point `distance` metres further along the route than the car's place on it (flat).
    glm::vec3 Ahead(const WaypointContainer& route, glm::vec3 position, float distance) const;
    float LookForObstacles(const WaypointContainer& route, glm::vec3 position);

    int _target = -1;
    float _obstacle = std::numeric_limits<float>::infinity();
    int _lookCountdown = 0;
    bool _looked = false;
    int _searchCountdown = 0;
    bool _warned = false;
};

}  // namespace vehicle
