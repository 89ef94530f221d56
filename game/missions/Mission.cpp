/*
 * Runs one mission from start to finish: the preparing components are told first, then the first
 * task starts and later reports its result back through a callback. A mission without a task is
 * reported as unavailable instead.
 */
#include "game/missions/Mission.h"

#include "game/core/DebugLogger.h"
#include "game/missions/MissionController.h"
#include "game/missions/Task.h"
#include "game/missions/WaypointCircuit.h"

namespace game {

void Mission::Awake() { _missionPreparing = GetGameObject().GetComponentsInChildren<IMissionPreparing>(); }

void Mission::StartMission(const MissionInformation& missionInformation, FinishCallback onFinishMission) {
    // Copied, so the caller's record need not outlive this call.
    _missionInformation = missionInformation;
    _onFinishMission = std::move(onFinishMission);
    SetCurrentTask();
    StartPreparing();
    if (Task* task = CurrentTask()) {
        // The callback goes through the virtual FinishMission, so a derived mission's own ending
        // is used.
        task->StartTask([this](bool success, int rank) { FinishMission(success, rank); }, this);
    } else {
        ReportUnavailable("it has no tasks");
    }
}

void Mission::FinishMission(bool success, int rankPlayer) {
    Log::Info("Mission " + GetGameObject().Name() + " finished as " + (success ? "True" : "False"));
    if (_onFinishMission) _onFinishMission(success, rankPlayer);
    ReportWinRace();
}

void Mission::SetCurrentTask() { _currentTask = _tasks.empty() ? nullptr : _tasks.front().Get(); }

void Mission::StartRace() { _raceStarted = true; }

void Mission::ReportUnavailable(const std::string& reason) {
    if (_unavailable) return;
    // Set before the callback runs, so a second report, even one made from inside it, is ignored.
    _unavailable = true;
    if (_onUnavailable) {
        _onUnavailable(reason);
    } else {
        Log::Error("Mission " + DisplayName() + " cannot be played: " + reason);
    }
}

std::string Mission::DisplayName() const {
    const std::string& key = _missionInformation._keyNameMission;
    return GetGameObject().Name() + (key.empty() ? std::string() : " (" + key + ")");
}

WaypointCircuit* Mission::GetWaypointCircuit() const { return _waypointCircuit.Get(); }

void Mission::StartPreparing() {
    for (IMissionPreparing* p : _missionPreparing) p->StartMission();
}

void Mission::ReportWinRace() const {
    // The hooks are null outside a live location scene, and an unbound hook is skipped.
    if (RaceHooks* hooks = MissionController::SceneHooks(); hooks && hooks->reportWinRace) hooks->reportWinRace();
}

}  // namespace game
