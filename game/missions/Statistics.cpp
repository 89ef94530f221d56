/*
 * Keeps one car's race record, driven by Update through Tick: route nodes first, then the lap and
 * total clocks, the wrong-way timer and the overtaking count. Start copies the waypoints from the
 * mission's circuit, so the route must be built by then. Laps advance from outside through NewLap,
 * which closes the lap clock and decides whether the race is over.
 */
#include "game/missions/Statistics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Random.h"

namespace game {

void Statistics::Start() {
    Initialize();
    FindPath();
    StartRoutine(RankCheckLater());
}

// Changes of place in the first five seconds are dropped: SetRankChaker then takes the current
// rank as the baseline and zeroes the count.
Routine Statistics::RankCheckLater() {
    co_await WaitSeconds(5.0f);
    SetRankChaker();
}

// Forgetting the body position makes the next measured speed 0 instead of counting a jump from the
// old place.
void Statistics::Initialize() {
    _hasBodyPosition = false;
    currentMission.GetOrFind();
    testKost = false;
    lap = 1;
    wrongwayTimer = 0.0f;
}

// Counting starts at node 1, so node 0 comes last in a round. On a missing or too short route the
// path stays empty, and GetPath and SetNode return at once.
void Statistics::FindPath() {
    path.clear();
    passednodes.clear();
    const IRaceContext* mission = currentMission.Get();
    const WaypointCircuit* circuit = mission ? mission->GetWaypointCircuit() : nullptr;
    if (!circuit || circuit->Waypoints().size() < 2) {
        Log::Error("Statistics " + GetGameObject().Name() +
                   ": the mission route needs at least two waypoints; this record counts no nodes");
        return;
    }
    path = circuit->Waypoints();
    passednodes.assign(path.size(), false);
    currentNodeNumber = 1;
    lastPassedNode = path[1];
}

void Statistics::SetRankChaker() {
    _rankChecker = rank;
    RankOvertaking = 0;
    isOvertaking = false;
}

void Statistics::Update() { Tick(Time::DeltaTime()); }

void Statistics::Tick(float dt) {
    GetPath();
    lapTimeCounter += dt;
    totalTimeCounter += dt;
    CheckForWrongway(dt);
    CheckOvertaking();
}

// Just the current node is tested, so nodes are passed in route order, at most one per call. The
// distance is taken in the marker's local space, so a scaled marker changes the effective radius.
void Statistics::GetPath() {
    const GameObject* marker = target.Get();
    const int count = static_cast<int>(path.size());
    if (!marker || count == 0) return;
    const int a = currentNodeNumber;
    if (a < 0 || a >= count) return;
    const GameObject* node = path[a].Get();
    if (node && glm::length(marker->GetTransform().InverseTransformPoint(node->GetTransform().Position())) <=
                    registerDistance) {
        passednodes[a] = true;
        currentNodeNumber += 1;
        lastPassedNode = a == 0 ? path[count - 1] : path[a - 1];
    }
    // Closes the ring: with 5 nodes, passing node 4 makes the number 5, which becomes 0.
    if (currentNodeNumber >= count) currentNodeNumber = 0;
}

// The position is stored even when a speed source is set, so measuring can take over without a
// jump. The first call, or a dt of 0, measures 0.
float Statistics::BodySpeed(float dt) {
    const glm::vec3 position = GetTransform().Position();
    float measured = 0.0f;
    if (_hasBodyPosition && dt > 0.0f) measured = glm::distance(position, _lastBodyPosition) / dt;
    _lastBodyPosition = position;
    _hasBodyPosition = true;
    return _rigidbodySpeed ? _rigidbodySpeed() : measured;
}

void Statistics::CheckForWrongway(float dt) {
    const float bodySpeed = BodySpeed(dt);
    if (!racerDetails.isPlayer) return;
    const GameObject* routeMarker = targetTest.Get();
    if (!routeMarker) return;
    const glm::vec3 a = GetTransform().Forward();
    const glm::vec3 b = routeMarker->GetTransform().Forward();
    const float denominator = glm::length(a) * glm::length(b);
    // Rounding can push the cosine just past 1, where acos gives NaN; a zero-length direction
    // counts as facing along the route.
    const float cosine = denominator > 1e-12f ? glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f) : 1.0f;
    const float angle = glm::degrees(std::acos(cosine));
    angelContact = angle;

    // Uses the timer as the last frame left it. Facing the wrong way turns the flag on after about
    // 3 s standing, or 1.5 s when moving at 2 units per second or more.
    goingWrongway = wrongwayTimer >= kWrongWayTime;
    if (angle > kWrongWayAngle) {
        wrongwayTimer += dt;
        if (bodySpeed >= kWrongWayMovingSpeed) wrongwayTimer += dt;  // driving the wrong way counts double
    } else if (wrongwayTimer > 4.0f) {
        // Caps the way back: a timer of 10 drops to just under 4, so the flag clears about one
        // second after the car turns round.
        wrongwayTimer = 3.999999f;
    } else {
        wrongwayTimer = std::max(wrongwayTimer - dt, 0.0f);
    }
}

// A lower rank is a better place. The baseline moves only on a gain, so going 3, 4, 3 adds
// nothing, and a jump from 5 to 3 in one frame adds one.
void Statistics::CheckOvertaking() {
    if (!racerDetails.isPlayer) return;
    if (rank < _rankChecker) {
        _rankChecker = rank;
        RankOvertaking += 1;
    } else if (rank > _rankChecker) {
        isOvertaking = true;
    }
}

Routine Statistics::EndLapCooldown() {
    co_await WaitRealSeconds(kLapCooldown);
    testKost = false;
}

// Returns true when this call ends the race. With 3 laps, the first call gives lap 2, the second
// gives lap 3 and runs LastLapAction for the player, and the third gives lap 4 and finishes. Calls
// during the cooldown or after the finish change nothing.
bool Statistics::NewLap() {
    if (finishedRace || testKost) return false;
    testKost = true;
    StartRoutine(EndLapCooldown());

    prevLapTime = currentLapTime;
    prevLapCounter = lapTimeCounter;
    if (bestLapCounter == 0.0f || bestLapCounter > lapTimeCounter) bestLapCounter = lapTimeCounter;

    std::fill(passednodes.begin(), passednodes.end(), false);
    std::fill(passedcheckpoints.begin(), passedcheckpoints.end(), false);
    lapTimeCounter = 0.0f;
    lap += 1;

    if (infiniteLaps) return false;
    const IRaceContext* mission = currentMission.Get();
    const int countLap = mission ? mission->CountLap() : 1;
    if (lap == countLap && GetGameObject().CompareTag("Player") && LastLapAction) LastLapAction();
    if (countLap >= lap) return false;
    if (!finishedRace) FinishRace();
    return true;
}

void Statistics::FinishRace() {
    if (finishedRace) return;
    finishedRace = true;
}

void Statistics::LeaveFromRace() {
    if (!_raceFinished) _leavedFromRace = true;
}

void Statistics::CheckForBestTime() {
    if (bestLapCounter != 0.0f) {
        if (prevLapCounter < bestLapCounter) bestLapCounter = prevLapCounter;
    } else {
        bestLapCounter = lapTimeCounter;
    }
}

void Statistics::SetNode() {
    const int count = static_cast<int>(path.size());
    if (count == 0) return;
    if (currentNodeNumber == 0) {
        lastPassedNode = path[count - 1];
    } else if (currentNodeNumber > 0 && currentNodeNumber <= count) {
        lastPassedNode = path[currentNodeNumber - 1];
    }
}

// Tick advances the same two clocks, so running both in one frame counts the time twice.
void Statistics::CalculateRaceTimes(float dt) {
    lapTimeCounter += dt;
    totalTimeCounter += dt;
}

// Changes the total on each call: rank 4 adds 2.0 to 2.2 s, and repeated calls add up.
std::string Statistics::GetRaceTime(int rankPlayer) {
    totalTimeCounter += engine::Random::Range(0.5f, 0.55f) * static_cast<float>(rankPlayer);
    return FormatTime(totalTimeCounter);
}

std::string Statistics::FormatTime(float time) { return GetFormattedTime(time, staticString); }

// Fractions are cut, not rounded, and negative times give "00:00:00". Minutes may grow past two
// digits: 6000 s gives "100:00:00".
std::string Statistics::GetFormattedTime(float time, std::string& holder) {
    // Seconds and hundredths: two digits with a leading ":".
    auto part = [&holder](int v) {
        holder = std::to_string(v);
        if (v >= 10) return ":" + holder;
        if (v <= 0) return std::string(":00");
        return ":0" + holder;
    };
    const int minutes = static_cast<int>(std::floor(time / 60.0f));
    std::string text;
    holder = std::to_string(minutes);
    if (minutes <= 0) {
        text = "00";
    } else if (minutes <= 9) {
        text = "0" + holder;
    } else {
        text = holder;
    }
    text += part(static_cast<int>(time) % 60);
    text += part(static_cast<int>(time * 100.0f) % 100);
    return text;
}

}  // namespace game
