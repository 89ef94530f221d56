/*
 * Checks how the progress tracker places its three markers ahead of the car, how it turns distance
 * along the route into a completion percentage, and when it asks for a new path. Each test builds
 * a route first, then spawns a car and drives the tracker by hand with Track, so the time step is
 * exact and nothing depends on real frame timing. The car is teleported with MoveCar before a
 * Track call that should see the new position.
 */
#include <gtest/gtest.h>

#include "tests/navigation/RaceFixture.h"

namespace {

class ProgressTrackerTest : public nav_test::RaceFixture {
protected:
    glm::vec3 MarkerPosition(const engine::Ref<engine::GameObject>& marker) const { return marker->GetTransform().Position(); }
};

TEST_F(ProgressTrackerTest, StartNamesTheMarkersAndHandsThemToTheRecord) {
    race->laps = 3;
    StraightRoute(100);
    SpawnCar({0, 0, 0});
    EXPECT_EQ(tracker->target->Name(), "Racer Progress Tracker");
    EXPECT_EQ(tracker->targetTest->Name(), "Racer Progress target");
    EXPECT_EQ(tracker->farTarget->Name(), "Racer Progress farTarget");
    EXPECT_EQ(statistics->target, tracker->target);
    EXPECT_EQ(statistics->targetTest, tracker->targetTest);
    EXPECT_EQ(statistics->farTarget, tracker->farTarget);
    EXPECT_EQ(tracker->allCountLap, 3.0f);
}

TEST_F(ProgressTrackerTest, MarkersSitAtFixedOffsetsUntilTheRaceStartsThenLeadWithSpeed) {
    StraightRoute(200);
    SpawnCar({30, 0, 0});
    // The last pass puts the car at x = 32, so the expected markers at 37 and 52 are 5 and 20
    // units ahead of it.
    for (int k = 0; k < 3; ++k) {
        MoveCar({30.0f + k, 0, 0});
        tracker->Track(0.1f);
    }
    EXPECT_EQ(tracker->speed, 0.0f);
    EXPECT_NEAR(tracker->progressPoint().position.x, 32.0f, 1e-4f);
    EXPECT_NEAR(MarkerPosition(tracker->target).x, 37.0f, 1e-4f);
    EXPECT_NEAR(MarkerPosition(tracker->farTarget).x, 52.0f, 1e-4f);
    EXPECT_NEAR(tracker->targetTest->GetTransform().Forward().x, 1.0f, 1e-4f);

    race->started = true;
    for (int k = 3; k < 30; ++k) {
        MoveCar({30.0f + k, 0, 0});
        tracker->Track(0.1f);
    }
    // 1 unit per 0.1 s: the smoothed speed approaches 10.
    EXPECT_GT(tracker->speed, 5.0f);
    EXPECT_LT(tracker->speed, 10.0f);
    const float progress = tracker->finalProgressDistance;
    EXPECT_NEAR(progress, 59.0f, 1e-3f);
    EXPECT_NEAR(MarkerPosition(tracker->target).x, progress + 5.0f + 0.1f * tracker->speed, 1e-3f);
    EXPECT_NEAR(MarkerPosition(tracker->farTarget).x, progress + 20.0f + 0.5f * tracker->speed, 1e-3f);
}

TEST_F(ProgressTrackerTest, CompletionIsRoundedToHundredthsWithHalvesToEven) {
    struct Case {
        float at;     // the car's distance along a route of length 100
        int laps;
        float completion;
    };
    // Both fractions are exact in binary, so they are true ties: 1212.5 hundredths goes down to
    // the even 1212, and 1237.5 goes up to the even 1238. The 24.25 case covers 24.25 of 2 x 100
    // units, which is 12.125 percent again.
    for (const Case& c : {Case{12.125f, 1, 12.12f}, Case{12.375f, 1, 12.38f}, Case{24.25f, 2, 12.12f},
                          Case{50.0f, 1, 50.0f}}) {
        SCOPED_TRACE(c.at);
        race->laps = c.laps;
        // A waypoint right at the car's position lets the distance be compared exactly.
        Route({{0, 0, 0}, {c.at, 0, 0}, {100, 0, 0}});
        SpawnCar({c.at, 0, 0});
        tracker->Track(1.0f / 60.0f);
        EXPECT_EQ(tracker->finalProgressDistance, c.at);
        EXPECT_EQ(tracker->raceCompletion, c.completion);
    }
}

TEST_F(ProgressTrackerTest, AFinishedRecordReportsOneHundredFiftyLessTheFinishedRacers) {
    StraightRoute(100);
    SpawnCar({40, 0, 0});
    statistics->finishedRace = true;
    race->finishedRacers = 1;
    tracker->Track(1.0f / 60.0f);
    EXPECT_EQ(tracker->raceCompletion, 149.0f);
}

TEST_F(ProgressTrackerTest, StayingFarFromTheRouteAsksForANewPathEveryTwentySeconds) {
    StraightRoute(100);
    SpawnCar({30, 0, 30});
    int asked = 0;
    tracker->InitResetPath([&] { ++asked; });
    // Half-second steps: seconds(19.5f) makes 39 Track calls, and the small margin keeps rounding
    // from adding another.
    auto seconds = [&](float s) {
        for (float t = 0.0f; t < s - 1e-3f; t += 0.5f) tracker->Track(0.5f);
    };
    seconds(19.5f);
    EXPECT_EQ(asked, 0);
    seconds(0.5f);
    EXPECT_EQ(asked, 1);
    seconds(20.0f);
    EXPECT_EQ(asked, 2);

    // Coming close starts the count again.
    seconds(10.0f);
    MoveCar({30, 0, 0});
    tracker->Track(0.5f);
    MoveCar({30, 0, 30});
    seconds(19.5f);
    EXPECT_EQ(asked, 2);
    seconds(0.5f);
    EXPECT_EQ(asked, 3);
}

}  // namespace
