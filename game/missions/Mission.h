#pragma once
// The root of a mission object: runs its tasks and reports its end to the mission controller.
// Free ride and the time attack derive from it; the base runs its first task once.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/missions/MissionsConfig.h"

namespace game {

class Task;
class WaypointCircuit;

// Components among a mission's children that react to its start.
class IMissionPreparing {
public:
    virtual ~IMissionPreparing() = default;
    virtual void StartMission() = 0;
    virtual void FinishMission() = 0;
};

class Mission : public Component {
public:
    using FinishCallback = std::function<void(bool isSuccess, int rankPlayer)>;
    // A task that cannot start reports why; the mission controller takes the player back.
    using UnavailableCallback = std::function<void(const std::string& reason)>;

    // The player's race time; the base never runs a clock.
    virtual float GetTimePlayer() const { return 0.0f; }
    // Creation hook: gathers the mission's IMissionPreparing components.
    void Awake() override;
    virtual void StartMission(const MissionInformation& missionInformation, FinishCallback onFinishMission);
    // Every task of the mission is started with this as its finish callback.
    virtual void FinishMission(bool success, int rankPlayer);
    virtual void SetCurrentTask();
    // The start countdown has ended; called before the game state becomes Game.
    virtual void StartRace();

    // Logs the reason with the mission named and hands it to the unavailable callback once.
    void ReportUnavailable(const std::string& reason);
    void SetUnavailableCallback(UnavailableCallback callback) { _onUnavailable = std::move(callback); }
    bool IsUnavailable() const { return _unavailable; }
    // "<object name> (<title key>)", as reports name the mission.
    std::string DisplayName() const;

    Task* CurrentTask() const { return _currentTask.Get(); }
    bool RaceFinished() const { return _raceFinished; }
    bool RaceStarted() const { return _raceStarted; }
    int IdMission() const { return _missionInformation._idMission; }
    const MissionInformation& GetMissionInformation() const { return _missionInformation; }
    WaypointCircuit* GetWaypointCircuit() const;

    // Designer fields.
    Ref<WaypointCircuit> _waypointCircuit;
    std::vector<Ref<Task>> _tasks;

protected:
    void StartPreparing();
    void ReportWinRace() const;

    MissionInformation _missionInformation;
    std::vector<IMissionPreparing*> _missionPreparing;
    FinishCallback _onFinishMission;
    Ref<Task> _currentTask;
    bool _raceFinished = false;
    bool _raceStarted = false;

private:
    UnavailableCallback _onUnavailable;
    bool _unavailable = false;
};

}  // namespace game
