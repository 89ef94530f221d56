#pragma once
// The career time attack: a chain of checkpoint tasks, each with its own countdown that
// restarts at every checkpoint, and a total-time clock for the win screen. Both clocks run only
// while the game state is Game. Publishes remaining time and overall progress to the HUD.

#include <memory>
#include <vector>

#include "game/core/TimerBehaviour.h"
#include "game/missions/Mission.h"
#include "game/missions/RaceListeners.h"

namespace game {

class ProgressTracker;

class MissionTimeAttack : public Mission {
public:
    float GetTimePlayer() const override;
    void Awake() override;
    void StartMission(const MissionInformation& missionInformation, FinishCallback onFinishMission) override;
    void FinishMission(bool success, int rankPlayer) override;
    void SetCurrentTask() override;
    void StartRace() override;
    void Update() override;

    void AddTimerListener(ITimerListener* listener);
    void AddProgressListener(IProgressListener* listener);
    void RemoveTimerListener(ITimerListener* listener);
    void RemoveProgressListener(IProgressListener* listener);

    int IndexTask() const { return _indexTask; }
    float Progress() const { return _progress; }
    float StartValueProgress() const { return _startVulueProgress; }
    const TimerBehaviour* TaskTimer() const { return _timerBehaviour.get(); }
    const TimerBehaviour* PlayerTimer() const { return _timerPlayerBehaviour.get(); }

    // The car's tracker; taken from the car controller at the start when not set.
    Ref<ProgressTracker> _progressTracker;

private:
    // Every checkpoint after the first can be reached from the one before; reports when not.
    bool CheckLaterLegs();
    void OnTaskFinished(bool isSuccess, int rank);
    void PublishProgress();
    Routine WaitStartProgress();

    std::vector<ITimerListener*> _timerListeners;
    std::vector<IProgressListener*> _progressListeners;
    int _indexTask = 0;
    std::unique_ptr<TimerBehaviour> _timerBehaviour;
    std::unique_ptr<TimerBehaviour> _timerPlayerBehaviour;
    float _startVulueProgress = 0.0f;
    float _progress = 0.0f;
};

}  // namespace game
