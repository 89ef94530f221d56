/*
 * Runs a chain of checkpoint tasks against a countdown. StartMission checks that the route can be
 * driven, activates the first task and starts a routine that waits for the race to begin;
 * StartRace then lets both clocks run. A finished task returns through OnTaskFinished, which moves
 * on to the next index or ends the mission, while an expired countdown ends it as failed. Update
 * publishes progress on every call, but advances the clocks only in the Game state. _raceFinished
 * latches the end, so a second call to FinishMission does nothing.
 */
#include "game/missions/MissionTimeAttack.h"

#include <algorithm>
#include <sstream>

#include "game/car/CarController.h"
#include "game/core/DebugLogger.h"
#include "game/core/GameManager.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/MissionController.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/RaceFinishZone.h"
#include "game/missions/TaskTimePoint.h"
#include "game/navigation/NavigationController.h"

namespace game {
namespace {

// Null is ignored and a listener already present is not added again, so it is notified once per
// change.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// std::remove only shifts the kept entries forward, so erase must cut the tail; an item that is
// not in the list changes nothing.
template <class T>
void RemoveIfPresent(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Stream output drops trailing zeros: 12.5 gives "12.5", where std::to_string would give
// "12.500000".
std::string FloatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// Reads 0 until SetCurrentTask has created the stopwatch.
float MissionTimeAttack::GetTimePlayer() const { return _timerPlayerBehaviour ? _timerPlayerBehaviour->GetTime() : 0.0f; }

void MissionTimeAttack::Awake() {
    Mission::Awake();
    _indexTask = 0;
}

void MissionTimeAttack::StartMission(const MissionInformation& missionInformation, FinishCallback onFinishMission) {
    _missionInformation = missionInformation;
    _onFinishMission = std::move(onFinishMission);
    StartPreparing();
    // Both this check and SetCurrentTask can report the mission unavailable; returning then keeps
    // the progress routine from starting for a race that cannot be run.
    if (!CheckLaterLegs()) return;
    SetCurrentTask();
    if (IsUnavailable()) return;
    RaceHooks* hooks = MissionController::SceneHooks();
    if (hooks && hooks->initProgress) hooks->initProgress(*this);
    // A tracker assigned beforehand is kept; otherwise the current car's tracker is used, and it
    // may still be null, which later code reads as zero completion.
    if (!_progressTracker) {
        if (CarController* cars = ZarvicGame::Instance()->GetCarController()) {
            _progressTracker = dynamic_cast<ProgressTracker*>(cars->CurrentCarProgressTracker());
        }
    }
    StartRoutine(WaitStartProgress());
}

// Joins the later legs into one path: the finish zone before the first leg, then each leg's helper
// points and its own finish zone. With three tasks and no helpers that is zone 0, zone 1, zone 2.
bool MissionTimeAttack::CheckLaterLegs() {
    // The first leg is built (and checked) by its task; a later leg that cannot be driven would
    // only show once the player has raced to it. One route through every later checkpoint
    // checks them all; only when it fails is each leg tried to name the culprit.
    NavigationController* nav = ZarvicGame::Instance()->GetNavigationController();
    // Without a navigation controller nothing can be checked, so the mission is allowed to go on.
    if (!nav) return true;
    auto legStops = [this](std::size_t k) {
        std::vector<GameObject*> stops;
        for (const Ref<GameObject>& h : _tasks[k]->_helpersPathList) {
            if (GameObject* go = h.Get()) stops.push_back(go);
        }
        stops.push_back(&_tasks[k]->_finishZone->GetGameObject());
        return stops;
    };
    std::vector<std::size_t> legs;
    for (std::size_t k = 1; k < _tasks.size(); ++k) {
        // A leg counts only when both of its tasks and both finish zones exist; legStops relies on
        // this and dereferences them without checking.
        if (_tasks[k - 1] && _tasks[k] && _tasks[k - 1]->_finishZone && _tasks[k]->_finishZone) legs.push_back(k);
    }
    if (legs.empty()) return true;
    std::vector<GameObject*> all{&_tasks[legs.front() - 1]->_finishZone->GetGameObject()};
    for (const std::size_t k : legs) {
        const auto stops = legStops(k);
        all.insert(all.end(), stops.begin(), stops.end());
    }
    if (nav->GetPath(all, true)) return true;
    for (const std::size_t k : legs) {
        std::vector<GameObject*> one{&_tasks[k - 1]->_finishZone->GetGameObject()};
        const auto stops = legStops(k);
        one.insert(one.end(), stops.begin(), stops.end());
        if (!nav->GetPath(one, true)) {
            ReportUnavailable("checkpoint " + _tasks[k]->_finishZone->GetGameObject().Name() + " of task " +
                              _tasks[k]->GetGameObject().Name() + " cannot be reached over the road graph");
            return false;
        }
    }
    // Each leg passed on its own but the joined route did not, so there is no single checkpoint to
    // name.
    ReportUnavailable("its checkpoints cannot be driven in order over the road graph");
    return false;
}

// Takes the tracker's completion at the moment the race starts as the zero point of the first
// task, so distance already covered on the route before the start does not count as progress. The
// progress hook runs again because the baseline has now changed.
Routine MissionTimeAttack::WaitStartProgress() {
    co_await WaitUntil([this] { return RaceStarted(); });
    const ProgressTracker* tracker = _progressTracker.Get();
    _startVulueProgress = tracker ? tracker->raceCompletion : 0.0f;
    _progress = 0.0f;
    RaceHooks* hooks = MissionController::SceneHooks();
    if (hooks && hooks->initProgress) hooks->initProgress(*this);
    DebugLogger::Log("S=" + FloatText(_startVulueProgress), Color::Yellow());
}

void MissionTimeAttack::SetCurrentTask() {
    // The negative test comes first, since a negative index cast to size_t would become huge. An
    // empty list, an index past the end and an empty entry all stop here.
    if (_indexTask < 0 || _indexTask >= static_cast<int>(_tasks.size()) || !_tasks[static_cast<std::size_t>(_indexTask)]) {
        ReportUnavailable(_tasks.empty() ? "it has no tasks" : "task " + std::to_string(_indexTask) + " is missing");
        return;
    }
    // All tasks are switched off before the current one is switched on, so only one task object,
    // with the zones beneath it, is active.
    for (const Ref<Task>& t : _tasks) {
        if (Task* task = t.Get()) task->GetGameObject().SetActive(false);
    }
    Task* current = _tasks[static_cast<std::size_t>(_indexTask)].Get();
    current->GetGameObject().SetActive(true);
    _currentTask = current;

    // The stopwatch is created once and not reset for later tasks, so it measures the whole
    // mission.
    if (!_timerPlayerBehaviour) {
        _timerPlayerBehaviour = std::make_unique<TimerBehaviour>(TimerBehaviour::kStopwatch, nullptr, nullptr, false);
    }
    // Later tasks reuse the same countdown with their own time limit. Its callbacks stay valid
    // because they look up the current task when called, not when created.
    if (_timerBehaviour) {
        _timerBehaviour->Init(current->TimeTask(), true, true);
    } else {
        _timerBehaviour = std::make_unique<TimerBehaviour>(
            current->TimeTask(), [this](bool) { FinishMission(false, 0); },
            [this](float time) {
                const Task* task = CurrentTask();
                const float need = task ? task->TimeTask() : 0.0f;
                // Iterating over a copy lets a listener add or remove itself during the call
                // without invalidating the loop.
                const auto listeners = _timerListeners;
                for (ITimerListener* l : listeners) l->OnTimerChange(time, need);
            },
            true);
    }
    RaceHooks* hooks = MissionController::SceneHooks();
    if (hooks && hooks->initTimer) hooks->initTimer(*this);

    if (auto* point = dynamic_cast<TaskTimePoint*>(current)) {
        // Tells the task whether it is the last one: with three tasks, only index 2 is the end.
        const bool isEnd = _indexTask >= static_cast<int>(_tasks.size()) - 1;
        point->StartTask([this](bool isSuccess, int rank) { OnTaskFinished(isSuccess, rank); }, this, isEnd);
    } else {
        DebugLogger::Log("Mission " + GetGameObject().Name() + " finished FORCE", Color::Cyan());
        if (_onFinishMission) _onFinishMission(true, 0);
    }
}

void MissionTimeAttack::OnTaskFinished(bool, int rank) {
    ++_indexTask;
    // Clears the old leg's completion, which would otherwise count towards the next one until the
    // tracker runs again. With four tasks, a leftover 100 at index 1 would show 50 percent instead
    // of 25.
    if (ProgressTracker* tracker = _progressTracker.Get()) tracker->raceCompletion = 0.0f;
    if (_indexTask < static_cast<int>(_tasks.size())) {
        SetCurrentTask();
    } else {
        FinishMission(true, rank);
    }
}

void MissionTimeAttack::StartRace() {
    _raceStarted = true;
    if (_timerBehaviour) _timerBehaviour->IsStartTimer = true;
    if (_timerPlayerBehaviour) _timerPlayerBehaviour->IsStartTimer = true;
}

void MissionTimeAttack::Update() {
    // Published before the state test, so listeners keep receiving progress while the clocks stand
    // still.
    PublishProgress();
    if (!GameManager::IsAwake() || GameManager::Instance()->CurrentStateGame() != StateGameEnum::Game) return;
    if (_timerBehaviour) _timerBehaviour->UpdateTimer();
    if (_timerPlayerBehaviour) _timerPlayerBehaviour->UpdateTimer();
}

void MissionTimeAttack::PublishProgress() {
    if (_progressListeners.empty()) return;
    const auto listeners = _progressListeners;
    // After the end a fixed 100 is sent, and neither _progress nor the tracker is read.
    if (_raceFinished) {
        for (IProgressListener* l : listeners) l->OnProgressChange(100.0f);
        return;
    }
    // Each task is worth an equal share of 100, whatever its length: four tasks give 25 each.
    const float share = _tasks.empty() ? 0.0f : 100.0f / static_cast<float>(_tasks.size());
    const ProgressTracker* tracker = _progressTracker.Get();
    const float c = tracker ? tracker->raceCompletion : 0.0f;
    // The first task is measured from the starting baseline: with a share of 25, a baseline of 20
    // and a completion of 60, (60 - 20) / 80 is half, so progress is 12.5. A baseline of 100 would
    // make the span zero, hence the guard.
    if (_indexTask == 0) {
        const float span = 100.0f - _startVulueProgress;
        const float part = span != 0.0f ? (c - _startVulueProgress) / span : 0.0f;
        _progress = share * std::clamp(part, 0.0f, 1.0f);
    } else {
        // Later tasks add the finished shares to the current part: index 2 at completion 50 with a
        // share of 25 gives 50 + 12.5 = 62.5.
        _progress = share * static_cast<float>(_indexTask) + share * std::clamp(c, 0.0f, 100.0f) / 100.0f;
    }
    _progress = std::clamp(_progress, 0.0f, 100.0f);
    for (IProgressListener* l : listeners) l->OnProgressChange(_progress);
}

void MissionTimeAttack::FinishMission(bool success, int rankPlayer) {
    // The countdown and the last checkpoint can both lead here; the first to arrive decides the
    // result.
    if (_raceFinished) return;
    _raceFinished = true;
    Log::Info("Mission " + GetGameObject().Name() + " finished as " + (success ? "True" : "False"));
    if (success) {
        if (_onFinishMission) _onFinishMission(true, rankPlayer);
        ReportWinRace();
    } else {
        RaceHooks* hooks = MissionController::SceneHooks();
        if (hooks && hooks->showTimer) hooks->showTimer(false);
        if (_onFinishMission) _onFinishMission(false, rankPlayer);
    }
}

void MissionTimeAttack::AddTimerListener(ITimerListener* listener) { AddOnce(_timerListeners, listener); }
void MissionTimeAttack::AddProgressListener(IProgressListener* listener) { AddOnce(_progressListeners, listener); }
void MissionTimeAttack::RemoveTimerListener(ITimerListener* listener) { RemoveIfPresent(_timerListeners, listener); }
void MissionTimeAttack::RemoveProgressListener(IProgressListener* listener) {
    RemoveIfPresent(_progressListeners, listener);
}

}  // namespace game
