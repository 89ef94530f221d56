#pragma once
// A task's route as a smooth curve: the route objects' positions and cumulative distances are
// cached, positions between them come from a uniform Catmull-Rom spline, and the route point
// nearest to any position is found on the straight pieces between cached points. A sprint is
// open (first point to last); a circuit is closed (the last point joins the first).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Color.h"
#include "game/core/Engine.h"

namespace game {

class WaypointCircuit : public Component {
public:
    struct RoutePoint {
        glm::vec3 position{0.0f};
        glm::vec3 direction{0.0f};  // unit length, or zero
    };

    struct WaypointList {
        Ref<WaypointCircuit> circuit;
        std::vector<Ref<GameObject>> items;  // the route's objects in order
    };

    // Orders route objects by name, as the editor tool sorts children.
    struct TransformNameComparer {
        bool operator()(const GameObject* a, const GameObject* b) const { return a->Name().compare(b->Name()) < 0; }
    };

    bool isSprint = false;
    WaypointList waypointList;
    // Cached positions and cumulative distances: n entries for a sprint, n + 1 for a circuit
    // (the extra one closes the loop).
    std::vector<glm::vec3> points;
    std::vector<float> distances;
    int numPoints = 0;  // n, the number of route objects

    // Scratch of the last position query.
    int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
    float i = 0.0f;
    glm::vec3 P0{0.0f}, P1{0.0f}, P2{0.0f}, P3{0.0f};

    // How an editor would draw the route.
    bool showPath = true;
    float pathSmoothness = 100.0f;
    Color pathColor = Color::Yellow();

    const std::vector<Ref<GameObject>>& Waypoints() const { return waypointList.items; }

    // Builds the route from the objects in order; consecutive repeats are merged.
    void Init(const std::vector<GameObject*>& pathRace, bool isRaceSprint);

    RoutePoint GetRoutePoint(float dist);
    glm::vec3 GetRoutePosition(float dist);
    // The route point nearest to `position` and its distance along the route. The search looks
    // at the cached point nearest to the position and the segments of its neighbours up to four
    // points on; a query that finds no segment returns a zero point and distance 0.
    RoutePoint GetRouteNearPoint(const glm::vec3& position, float& distance) const;
    float GetLength();
    float Length() const { return _length; }
    void SetLength(float length) { _length = length; }

    static glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                float i);

    // Editor tools: fill the route from this object's direct children, sorted by name or in
    // child order.
    void AddWaypointsFromChildren();
    void Test();

    void Awake() override;
    void CachePositionsAndDistances();

private:
    bool HasPoints();
    float _length = 0.0f;
    bool _reportedEmpty = false;
};

}  // namespace game
