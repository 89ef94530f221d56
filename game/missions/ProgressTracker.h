#pragma once
// Measures a racing car's progress along its mission route every frame: moves three markers
// along the route (a near look-ahead, a far look-ahead and the car's own progress point), works
// out the race completion in percent, and asks for a new route when the car has stayed far
// from the route for too long.

#include <functional>

#include <glm/glm.hpp>

#include "game/core/Engine.h"
#include "game/missions/WaypointCircuit.h"

namespace game {

class Statistics;

// What a car's race records read about the race they are in: the current mission and the car
// controller's racers. The in-game root answers it; a component of the scene that implements
// it is found when none was given.
class IRaceContext {
public:
    virtual ~IRaceContext() = default;
    virtual bool RaceStarted() const = 0;                    // the start countdown has ended
    virtual int CountLap() const = 0;                        // laps of the current mission
    virtual WaypointCircuit* GetWaypointCircuit() const = 0;  // the current mission's route
    virtual int FinishedRacerCount() const = 0;              // racers whose record has finished
};

// Holds an IRaceContext and notices when the component behind it is destroyed.
class RaceContextRef {
public:
    void Set(IRaceContext* context);
    // The context, or the first one in the loaded scenes when none was set.
    IRaceContext* GetOrFind();
    IRaceContext* Get() const;

private:
    IRaceContext* _context = nullptr;
    Ref<Component> _owner;
    bool _ownedByComponent = false;
};

class ProgressTracker : public Component {
public:
    using Action = std::function<void()>;

    WaypointCircuit* Circuit() const { return circuit.Get(); }
    Statistics* GetStatistics() const { return _statistics.Get(); }
    WaypointCircuit::RoutePoint progressPoint() const { return _progressPoint; }
    bool IsInit() const { return _isInit; }

    void Init(WaypointCircuit* waypointCircuit);
    void InitResetPath(Action action);
    void SetRaceContext(IRaceContext* context) { _context.Set(context); }

    void Awake() override;
    void Start() override;
    void Update() override;
    // One tracking step of `deltaTime` seconds; Update calls it with the frame time.
    void Track(float deltaTime);

    Ref<WaypointCircuit> circuit;
    float lookAheadForTargetOffset = 5.0f;
    float lookAheadForTargetFactor = 0.1f;
    float lookAheadForSpeedOffset = 20.0f;  // kept for designers; the tracker does not use it
    float lookAheadForSpeedFactor = 0.5f;
    float lookAheadForBrakeOffset = 20.0f;
    float lookAheadForBrakeFactor = 0.5f;

    // The three markers: near look-ahead, far look-ahead and the progress point.
    Ref<GameObject> target;
    Ref<GameObject> farTarget;
    Ref<GameObject> targetTest;

    int curCountLaps = 0;
    float finalProgressDistance = 0.0f;
    float raceCompletion = 0.0f;  // percent, two decimals
    glm::vec3 lastPosition{0.0f};
    float speed = 0.0f;           // smoothed units per second
    float allCountLap = 1.0f;     // laps of the current mission

    float _distanceGenerateNewPath = 20.0f;
    float _timeGenerateNewPath = 20.0f;
    float _timeGenerate = 0.0f;

private:
    void FindStatistics();

    Action _onNeedGenerateNewPath;
    Ref<Statistics> _statistics;
    RaceContextRef _context;
    WaypointCircuit::RoutePoint _progressPoint;
    bool _isInit = false;
    bool _startRace = false;
};

}  // namespace game
