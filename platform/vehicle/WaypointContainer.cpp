/*
 * The child transforms are the route itself, so no separate list can go out of date and queries
 * see the children as they are now.
 */
#include "platform/vehicle/WaypointContainer.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"

namespace vehicle {

int WaypointContainer::Count() const { return GetTransform().ChildCount(); }

int WaypointContainer::Wrap(int index) const {
    const int n = Count();
    if (n == 0) return 0;
    if (!closedLoop) return std::clamp(index, 0, n - 1);
    // The second modulo lifts negative remainders into range: with n = 4, -1 gives -1 and then 3,
    // while 5 gives 1.
    return ((index % n) + n) % n;
}

engine::Transform* WaypointContainer::Waypoint(int index) const {
    if (Count() == 0) return nullptr;
    return &GetTransform().GetChild(Wrap(index));
}

glm::vec3 WaypointContainer::Position(int index) const {
    const engine::Transform* t = Waypoint(index);
    // An empty route answers with the container's own position.
    return t ? t->Position() : GetTransform().Position();
}

std::vector<engine::Transform*> WaypointContainer::Waypoints() const {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < Count(); ++i) out.push_back(&GetTransform().GetChild(i));
    return out;
}

engine::Transform& WaypointContainer::AddWaypoint(glm::vec3 worldPosition) {
    // Count is read before the child exists, so numbering starts at "Waypoint 0".
    engine::GameObject* point =
        engine::GameObject::Create("Waypoint " + std::to_string(Count()), &GetTransform());
    point->GetTransform().SetPosition(worldPosition);
    return point->GetTransform();
}

int WaypointContainer::Nearest(glm::vec3 position) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < Count(); ++i) {
        const float d = glm::distance(Position(i), position);
        // The strict comparison keeps the lower index on a tie.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace vehicle
