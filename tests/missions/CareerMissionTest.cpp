/*
 * Plays career missions through the shared fixture and checks the countdown, the running total,
 * the progress values, the hooks and the saved count. A test starts a location, ends the start
 * countdown, then lets frames pass or drives the car into checkpoints; the order matters, because
 * the clocks wait for the countdown. Mission 0 has checkpoints at x 400 and 800 with limits of 30
 * and 20 seconds, and mission 2 has three of 10 seconds each. The last test swaps in a hand-built
 * mission to show how the base type differs from the time attack.
 */
#include <gtest/gtest.h>

#include "game/missions/TaskTimePoint.h"
#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

class CareerMissionTest : public MissionFixture {};

TEST_F(CareerMissionTest, CountdownEndStartsEngineClocksAndGame) {
    StartLocation(TypeModeEnum::Career, 0);
    ASSERT_NE(TimeAttack(), nullptr);
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_TRUE(Fake()->handbrake);  // held on the start line until the countdown ends
    EXPECT_NEAR(Car()->GetTransform().Position().x, 0.0f, 1e-3f);
    // The interstitial is requested while the game is still paused, before the countdown ends.
    EXPECT_EQ(interstitials, 1);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(TimeAttack()->TaskTimer()->GetTime(), 30.0f);  // waits for the countdown

    EndCountdown();
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
    EXPECT_FALSE(Fake()->handbrake);
    EXPECT_TRUE(Current()->RaceStarted());
    EXPECT_TRUE(TimeAttack()->TaskTimer()->IsStartTimer);
    EXPECT_TRUE(TimeAttack()->PlayerTimer()->IsStartTimer);
    EXPECT_TRUE(root->RaceStarted());
    // The root and the mission must hand out the same circuit object, not two equal ones.
    EXPECT_EQ(root->GetWaypointCircuit(), Current()->GetWaypointCircuit());
}

TEST_F(CareerMissionTest, EachCheckpointRestartsTheCountdownWhileTheTotalRunsOn) {
    StartLocation(TypeModeEnum::Career, 0);
    EndCountdown();
    Seconds(25.0f);
    // 25 of the first 30 seconds are gone; the tolerance of 0.1 allows for a few frames around the
    // start.
    EXPECT_NEAR(TimeAttack()->TaskTimer()->GetTime(), 5.0f, 0.1f);
    ASSERT_NE(CurrentZone(), nullptr);
    EXPECT_TRUE(CurrentZone()->_zoneCheckPointTransform->GetGameObject().ActiveSelf());
    ReachCheckpoint();
    EXPECT_EQ(TimeAttack()->IndexTask(), 1);
    EXPECT_FLOAT_EQ(TimeAttack()->TaskTimer()->GetTime(), 20.0f);
    EXPECT_TRUE(TimeAttack()->TaskTimer()->IsStartTimer);
    // The last checkpoint shows the finish look.
    EXPECT_TRUE(CurrentZone()->_zoneFinishTransform->GetGameObject().ActiveSelf());
    EXPECT_FALSE(CurrentZone()->_zoneCheckPointTransform->GetGameObject().ActiveSelf());
    Seconds(5.0f);
    // The total holds 25 + 5 seconds across both routes, while the countdown, restarted at 20, has
    // lost only the last 5.
    EXPECT_NEAR(TimeAttack()->GetTimePlayer(), 30.0f, 0.1f);
    EXPECT_NEAR(TimeAttack()->TaskTimer()->GetTime(), 15.0f, 0.1f);
}

TEST_F(CareerMissionTest, TheSecondRouteStartsWhereTheCarIs) {
    StartLocation(TypeModeEnum::Career, 0);
    EndCountdown();
    ReachCheckpoint();
    // The front may be a road point beside the car, hence a tolerance of 60 for points that lie 50
    // apart; the back must be the checkpoint itself.
    WaypointCircuit* circuit = Current()->GetWaypointCircuit();
    ASSERT_GE(circuit->points.size(), 2u);
    // The route runs from the first checkpoint (where the car stands) to the second.
    EXPECT_LT(std::abs(circuit->points.front().x - 400.0f), 60.0f);
    EXPECT_LT(std::abs(circuit->points.back().x - 800.0f), 1.0f);
}

TEST_F(CareerMissionTest, WinningShowsTheWinScreenOnceAndSavesTheProgress) {
    dm->GetCompletedMissionData(TypeLocationEnum::Location1)._countCompleted = 0;
    StartLocation(TypeModeEnum::Career, 0);
    EndCountdown();
    ReachCheckpoint();
    // Zone and look are taken once, before the finish, so that both arrivals go to the same
    // trigger whatever the current task becomes.
    RaceCheckPointZone* last = CurrentZone();
    ZonePoint* look = ActiveLook(*last);
    look->OnTriggerEnter(*Fake());
    look->OnTriggerEnter(*Fake());  // a second arrival finishes nothing
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(wonRaceReports, 1);
    EXPECT_TRUE(Current()->RaceFinished());
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location1), 1);
    EXPECT_EQ(LogCount("<color=#00FF00>Finish Success</color>"), 1);
    EXPECT_EQ(LogCount("Mission CareerMission 0(Clone) finished as True"), 1);
    // The clocks stand still once the game is paused for the win screen.
    const float total = TimeAttack()->GetTimePlayer();
    // 40 seconds is twice the second route's limit, so a countdown still running would expire and
    // raise fails.
    Seconds(40.0f);
    EXPECT_FLOAT_EQ(TimeAttack()->GetTimePlayer(), total);
    EXPECT_EQ(fails, 0);

    // The profile was written: a fresh read of the file sees the completed mission.
    Frames(120);
    // Init is run again under the same profile name. The 120 frames before it are two seconds of
    // play, time for a deferred save to reach the file.
    DataManager::Instance()->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
    EXPECT_EQ(DataManager::Instance()->GetCountFinish(TypeLocationEnum::Location1), 1);
}

TEST_F(CareerMissionTest, OnlyThePlayersCarFinishesACheckpoint) {
    StartLocation(TypeModeEnum::Career, 0);
    EndCountdown();
    GameObject* traffic = GameObject::Create("TrafficCar");
    // The traffic car carries the same component type as the player's car, so the type alone
    // cannot be what lets a car finish.
    auto* other = traffic->AddComponent<testing_support::FakeCarComponent>();
    ActiveLook(*CurrentZone())->OnTriggerEnter(*other);
    EXPECT_EQ(TimeAttack()->IndexTask(), 0);
}

TEST_F(CareerMissionTest, RunningOutOfTimeFailsAndLeavesTheProfileAlone) {
    StartLocation(TypeModeEnum::Career, 0);
    EndCountdown();
    // Starts at a value other than 0, so the 0 checked below must have come through the listener.
    float lastPublished = 1.0f;
    struct Timer : ITimerListener {
        float* last;
        explicit Timer(float* l) : last(l) {}
        void OnTimerChange(float time, float) override { *last = time; }
    } listener(&lastPublished);
    TimeAttack()->AddTimerListener(&listener);
    TimeAttack()->AddTimerListener(&listener);
    // One second more than the first limit of 30.
    Seconds(31.0f);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(wins, 0);
    // A time attack that fails reports no won race, unlike the plain mission in the last test.
    EXPECT_EQ(wonRaceReports, 0);
    EXPECT_FALSE(timerShown);
    EXPECT_FLOAT_EQ(lastPublished, 0.0f);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location1), 0);
    EXPECT_EQ(LogCount("<color=#FF0000>Finish Fail</color>"), 1);
    // Arriving after the end changes nothing.
    ReachCheckpoint();
    ReachCheckpoint();
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(fails, 1);
    // The listener is a local object, so it is taken off before it goes out of scope.
    TimeAttack()->RemoveTimerListener(&listener);
}

TEST_F(CareerMissionTest, PauseStopsBothClocks) {
    StartLocation(TypeModeEnum::Career, 0);
    EndCountdown();
    Seconds(5.0f);
    gm->SetStateGame(StateGameEnum::Pause);
    const float countdown = TimeAttack()->TaskTimer()->GetTime();
    const float total = TimeAttack()->GetTimePlayer();
    Seconds(60.0f);
    EXPECT_FLOAT_EQ(TimeAttack()->TaskTimer()->GetTime(), countdown);
    EXPECT_FLOAT_EQ(TimeAttack()->GetTimePlayer(), total);
    EXPECT_EQ(fails, 0);
    gm->SetStateGame(StateGameEnum::Game);
    Seconds(24.0f);
    EXPECT_EQ(fails, 0);  // 29 s of unpaused play
    // Brings the unpaused time to 5 + 24 + 2 = 31 seconds, past the limit of 30, although 91
    // seconds of frames have run in all.
    Seconds(2.0f);
    EXPECT_EQ(fails, 1);
}

// Keeps the published values in order, so a test can check both how often progress is sent and
// what it was.
struct ProgressLog : IProgressListener {
    std::vector<float> values;
    void OnProgressChange(float progress) override { values.push_back(progress); }
};

TEST_F(CareerMissionTest, ProgressSharesTheMissionBetweenItsCheckpoints) {
    StartLocation(TypeModeEnum::Career, 2);  // three checkpoints
    EndCountdown();
    ProgressLog log;
    TimeAttack()->AddProgressListener(&log);
    TimeAttack()->AddProgressListener(&log);
    ReachCheckpoint();
    log.values.clear();
    Frames(1);
    ASSERT_EQ(log.values.size(), 1u);  // registered once
    // Halfway along the second of three routes: one third plus one sixth.
    Tracker()->raceCompletion = 50.0f;
    // Update is called by hand so that the completion set above is read directly, with no frame in
    // between that could change it.
    TimeAttack()->Update();
    EXPECT_NEAR(log.values.back(), 50.0f, 0.05f);

    ReachCheckpoint();
    ReachCheckpoint();
    EXPECT_EQ(wins, 1);
    log.values.clear();
    // A finished mission goes on publishing once per frame and stays at 100.
    Frames(2);
    EXPECT_EQ(log.values, (std::vector<float>{100.0f, 100.0f}));
    TimeAttack()->RemoveProgressListener(&log);
    log.values.clear();
    Frames(1);
    EXPECT_TRUE(log.values.empty());
}

}  // namespace
}  // namespace missions_test

namespace missions_test {
namespace {

// A plain mission runs its first task once and reports a won race whatever the outcome.
TEST_F(CareerMissionTest, APlainMissionReportsTheRaceEvenWhenItFails) {
    // A copy of the built config is changed, and only its first template is replaced, so index 0
    // starts the hand-built mission.
    auto config = std::make_shared<MissionsCityConfig>(*BuildMissionsCityConfig(city));
    config->_missions[0] = std::make_shared<engine::Template>("PlainMission", [](GameObject& root) {
        // Inside this function root is the object being built and hides the fixture member of the
        // same name.
        auto* plain = root.AddComponent<Mission>();
        plain->_waypointCircuit = root.AddComponent<WaypointCircuit>();
        GameObject* spawn = GameObject::Create("SpawnPoint", &root.GetTransform());
        auto* task = GameObject::Create("Task", &root.GetTransform())->AddComponent<TaskTimePoint>();
        task->_spawnPoints.emplace_back(spawn);
        GameObject* zoneObject = GameObject::Create("CheckPoint", &task->GetTransform());
        zoneObject->GetTransform().SetPosition({400.0f, 0.0f, 0.0f});
        auto* zone = zoneObject->AddComponent<RaceCheckPointZone>();
        // Both looks get a zone point of their own, because a zone shows one or the other and
        // ActiveLook may return either.
        for (Ref<ZonePoint>* look : {&zone->_zoneFinishTransform, &zone->_zoneCheckPointTransform}) {
            *look = GameObject::Create("Look", &zoneObject->GetTransform())->AddComponent<ZonePoint>();
            (*look)->Init(zone);
        }
        task->_finishZone = zone;
        plain->_tasks.emplace_back(task);
    });
    StartLocation(TypeModeEnum::Career, 0, config);
    ASSERT_EQ(TimeAttack(), nullptr);
    ASSERT_NE(Current(), nullptr);
    EndCountdown();
    // Ending the mission directly gives the failing outcome without waiting for a clock to run
    // out.
    Current()->FinishMission(false, 0);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(wonRaceReports, 1);
    ReachCheckpoint();  // the first checkpoint ends the task, and with it the mission again
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(wonRaceReports, 2);
}

}  // namespace
}  // namespace missions_test
