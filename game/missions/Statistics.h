#pragma once
// A car's race record: which route nodes its look-ahead marker has passed, lap and total
// times, whether the player's car faces the wrong way, and places gained. Laps with opponents
// are offered (NewLap, FinishRace, LeaveFromRace, GetRaceTime) for races that need them.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Engine.h"
#include "game/missions/ProgressTracker.h"

namespace game {

class Statistics : public Component {
public:
    using Action = std::function<void()>;
    // Speed of the car's body in units per second.
    using SpeedSource = std::function<float()>;

    struct RacerDetails {
        std::string racerName;
        std::string vehicleName;
        bool isPlayer = false;
    };

    static constexpr float kWrongWayAngle = 126.0f;     // degrees between car and route
    static constexpr float kWrongWayTime = 3.0f;        // seconds before the flag turns on
    static constexpr float kWrongWayMovingSpeed = 2.0f;  // units per second that count double
    static constexpr float kLapCooldown = 3.0f;          // real seconds between two laps

    RacerDetails racerDetails;
    int rank = 0;        // the car's place, set by whatever ranks the racers
    int lap = 0;         // current lap, from 1
    int checkpoint = 0;
    std::string currentLapTime, prevLapTime, totalRaceTime, bestLapTime;
    float totalTimeCounter = 0.0f;
    float lapTimeCounter = 0.0f;
    float prevLapCounter = 0.0f;
    float bestLapCounter = 0.0f;  // 0: no lap yet
    float dotProduct = 0.0f;
    float registerDistance = 10.0f;  // a node counts as passed within this radius
    float reviveTimer = 0.0f;
    float wrongwayTimer = 0.0f;

    Ref<GameObject> lastPassedNode;
    // The progress tracker's markers, handed over when it is created.
    Ref<GameObject> target, targetTest, farTarget;
    int currentNodeNumber = 0;
    std::vector<Ref<GameObject>> path;  // the route's waypoints
    std::vector<bool> passednodes;
    std::vector<Ref<GameObject>> checkpoints;
    std::vector<bool> passedcheckpoints;

    bool finishedRace = false;
    bool goingWrongway = false;
    bool passedAllNodes = false;
    bool infiniteLaps = false;
    float speedRecord = 0.0f;
    int RankOvertaking = 0;  // places gained
    bool isOvertaking = false;  // a place was lost since the last check
    float currentVel = 0.0f;
    float locationDamping = 0.0f;
    std::string _keyFinalLapLocalization = "Text.FinalLap";
    std::string staticString;  // holds the last number text of a time
    Action LastLapAction;
    bool testKost = false;       // lap-change cooldown running
    float angelContact = 0.0f;   // last angle to the route, degrees

    bool RaceFinished() const { return _raceFinished; }
    bool LeavedFromRace() const { return _leavedFromRace; }
    float TotalTimeCounter() const { return totalTimeCounter; }
    IRaceContext* CurrentMission() const { return currentMission.Get(); }

    void SetRaceContext(IRaceContext* context) { currentMission.Set(context); }
    // Where the body's speed comes from; without one it is measured from the car's motion.
    void SetSpeedSource(SpeedSource source) { _rigidbodySpeed = std::move(source); }

    void Start() override;
    void Update() override;
    // One frame of `deltaTime` seconds; Update calls it with the frame time.
    void Tick(float deltaTime);

    void Initialize();
    void FindPath();
    void SetRankChaker();
    void GetPath();
    void CheckForWrongway(float deltaTime);
    void CheckOvertaking();
    bool NewLap();
    void FinishRace();
    void LeaveFromRace();
    void CheckForBestTime();
    void SetNode();
    void CalculateRaceTimes(float deltaTime);
    std::string GetRaceTime(int rankPlayer);
    std::string FormatTime(float time);
    // "MM:SS:hh": 75.25 gives "01:15:25".
    static std::string GetFormattedTime(float time, std::string& holder);

private:
    Routine RankCheckLater();
    Routine EndLapCooldown();
    float BodySpeed(float deltaTime);

    RaceContextRef currentMission;
    SpeedSource _rigidbodySpeed;
    glm::vec3 _lastBodyPosition{0.0f};
    bool _hasBodyPosition = false;
    int _rankChecker = 0;
    bool _raceFinished = false;
    bool _leavedFromRace = false;
};

}  // namespace game
