#pragma once
// An ordered route for AI cars: the children of this object, in order, are its waypoints.
// A closed route runs from the last point back to the first.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {
class Transform;
}

namespace vehicle {

class WaypointContainer : public engine::Component {
public:
    bool closedLoop = true;

    int Count() const;
    // Indices wrap around a closed route and are clamped on an open one.
    int Wrap(int index) const;
    engine::Transform* Waypoint(int index) const;
    glm::vec3 Position(int index) const;
    std::vector<engine::Transform*> Waypoints() const;
    // Adds a point at the end of the route (a child named "Waypoint <n>").
    engine::Transform& AddWaypoint(glm::vec3 worldPosition);
    // The waypoint nearest to `position`; -1 for an empty route.
    int Nearest(glm::vec3 position) const;
};

}  // namespace vehicle
