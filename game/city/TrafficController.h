#pragma once
// Keeps a few traffic cars alive near the player: a car is placed only at a route point in a
// ring around the player that the player cannot see, cars far behind are hidden, and hidden
// cars are placed again first.

#include <glm/glm.hpp>

#include <vector>

#include "game/core/Engine.h"

namespace vehicle {
class AICarController;
class WaypointContainer;
}  // namespace vehicle

namespace game {

class CarController;
class ObjectsPool;

class TrafficController : public Component {
public:
    struct WayPoint {
        Ref<GameObject> trans;
        int numWay = 0;
        int numPoint = 0;
        Ref<vehicle::WaypointContainer> container;  // the route the point belongs to
    };

    void Init();
    void AddBot();
    const WayPoint* FindPosition();
    void Update() override;
    void OnDestroy() override;

    int ActiveCount() const;
    const std::vector<Ref<vehicle::AICarController>>& Bots() const { return _botList; }
    const std::vector<WayPoint>& WayPoints() const { return _wayPointsList; }
    glm::vec3 PlayerPosition() const { return _posPlayer; }

    std::vector<engine::TemplatePtr> _botTemplateList;
    int _maxBotCount = 3;
    float _rangeNotSpawn = 100.0f;
    float _rangeSpawn = 200.0f;
    float _rangeHide = 300.0f;
    Ref<ObjectsPool> objectsPool;
    Ref<CarController> carController;

private:
    Routine Placement();
    std::vector<Ref<vehicle::AICarController>> _botList;
    glm::vec3 _posPlayer{0.0f};
    std::vector<WayPoint> _wayPointsList;
    RoutineHandle _spawnRoutine;
};

}  // namespace game
