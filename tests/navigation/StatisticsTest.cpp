/*
 * Checks the race record: time formatting, progress through the route's nodes, wrong-way
 * detection, laps, and places gained. Some tests call the record's methods directly with a chosen
 * step, while those that depend on cooldowns let whole frames run. The marker objects that the
 * record reads come from the tracker on the same car, so SpawnCar must come before a test touches
 * them.
 */
#include <gtest/gtest.h>

#include "tests/navigation/RaceFixture.h"

using game::Statistics;

namespace {

class StatisticsTest : public nav_test::RaceFixture {};

TEST_F(StatisticsTest, RaceTimesAreMinutesSecondsAndHundredths) {
    struct Case {
        float time;
        const char* text;
    };
    for (const Case& c : {Case{75.25f, "01:15:25"}, Case{0.0f, "00:00:00"}, Case{600.5f, "10:00:50"},
                          Case{9.5f, "00:09:50"}, Case{3599.75f, "59:59:75"}}) {
        std::string holder;
        EXPECT_EQ(Statistics::GetFormattedTime(c.time, holder), c.text) << c.time;
    }
}

TEST_F(StatisticsTest, TheLookAheadMarkerPassesTheNodesInOrderAndWraps) {
    Route({{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {90, 0, 0}});
    SpawnCar({0, 0, 0});
    ASSERT_EQ(statistics->path.size(), 4u);
    // The record starts by waiting for node 1, because the car begins at node 0.
    EXPECT_EQ(statistics->currentNodeNumber, 1);
    EXPECT_EQ(statistics->lastPassedNode, statistics->path[1]);

    auto markerAt = [&](float x) {
        statistics->target->GetTransform().SetPosition({x, 0, 0});
        statistics->GetPath();
    };
    // Nodes count only in order, so reaching node 2 while node 1 is awaited changes nothing.
    markerAt(60.0f);  // not the next node
    EXPECT_EQ(statistics->currentNodeNumber, 1);
    markerAt(21.0f);  // within 10 of node 1
    EXPECT_EQ(statistics->currentNodeNumber, 2);
    EXPECT_TRUE(statistics->passednodes[1]);
    // The value trails the node just passed by one: passing node 1 gives node 0, and passing node
    // 3 below gives node 2.
    EXPECT_EQ(statistics->lastPassedNode, statistics->path[0]);
    markerAt(60.0f);
    markerAt(90.0f);
    // After node 3, the last of four, the awaited index wraps to 0. Node 0 itself has not been
    // passed yet, hence the false in the first place below.
    EXPECT_EQ(statistics->currentNodeNumber, 0);
    EXPECT_EQ(statistics->lastPassedNode, statistics->path[2]);
    EXPECT_EQ(statistics->passednodes, (std::vector<bool>{false, true, true, true}));
}

TEST_F(StatisticsTest, ARouteOfOnePointLeavesTheRecordWithoutAPath) {
    Route({{0, 0, 0}});
    SpawnCar({0, 0, 0});
    EXPECT_TRUE(statistics->path.empty());
    EXPECT_EQ(LogContaining("needs at least two waypoints"), 1);
    statistics->Tick(0.1f);
    EXPECT_EQ(statistics->lastPassedNode.Get(), nullptr);
}

TEST_F(StatisticsTest, FacingAgainstTheRouteTurnsTheWrongWayFlagOnAndOffAgain) {
    struct Case {
        const char* name;
        float speed;
        float onAfter;  // seconds
    };
    const float dt = 1.0f / 60.0f;
    for (const Case& c : {Case{"standing", 0.0f, 3.0f}, Case{"moving", 5.0f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        Route({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
        SpawnCar({10, 0, 0});
        statistics->SetSpeedSource([&c] { return c.speed; });
        // The marker's rotation stands for the route's direction, and the car is turned the
        // opposite way, so the angle between them is 180 degrees.
        statistics->targetTest->GetTransform().SetRotation(engine::LookRotation({1, 0, 0}));
        car->GetTransform().SetRotation(engine::LookRotation({-1, 0, 0}));

        float t = 0.0f;
        // The 10 second bound ends the loop if the flag never changes; the checks after it then
        // fail instead of the test hanging.
        while (!statistics->goingWrongway && t < 10.0f) {
            statistics->CheckForWrongway(dt);
            t += dt;
        }
        EXPECT_GT(t, c.onAfter);
        EXPECT_LT(t, c.onAfter + 0.05f);
        EXPECT_NEAR(statistics->angelContact, 180.0f, 0.1f);

        // Long after, facing along the route clears it within about a second.
        for (int k = 0; k < 600; ++k) statistics->CheckForWrongway(dt);
        car->GetTransform().SetRotation(engine::LookRotation({1, 0, 0}));
        t = 0.0f;
        while (statistics->goingWrongway && t < 10.0f) {
            statistics->CheckForWrongway(dt);
            t += dt;
        }
        EXPECT_GT(t, 0.9f);
        EXPECT_LT(t, 1.1f);
    }
}

TEST_F(StatisticsTest, LapsCoolDownForThreeSecondsAndTheLastOneFinishesTheRace) {
    race->laps = 2;
    StraightRoute(100);
    SpawnCar({0, 0, 0});
    int lastLaps = 0;
    statistics->LastLapAction = [&] { ++lastLaps; };

    statistics->lapTimeCounter = 40.0f;
    // The result is true only for the call that finishes the race; starting the last lap still
    // returns false.
    EXPECT_FALSE(statistics->NewLap());
    EXPECT_EQ(statistics->lap, 2);
    EXPECT_EQ(lastLaps, 1);
    EXPECT_EQ(statistics->bestLapCounter, 40.0f);
    EXPECT_EQ(statistics->lapTimeCounter, 0.0f);

    EXPECT_FALSE(statistics->NewLap());  // inside the cooldown
    EXPECT_EQ(statistics->lap, 2);

    // At 60 frames a second this is 182 frames, just over the three second cooldown. The lap timer
    // runs meanwhile, so the next lap takes about 3 seconds and beats the 40 set above.
    Frames(3 * 60 + 2);
    EXPECT_TRUE(statistics->NewLap());
    EXPECT_EQ(statistics->lap, 3);
    EXPECT_TRUE(statistics->finishedRace);
    EXPECT_EQ(lastLaps, 1);
    EXPECT_LT(statistics->bestLapCounter, 40.0f);

    Frames(3 * 60 + 2);
    // The cooldown is over again, so it is the finished race that rejects this lap.
    EXPECT_FALSE(statistics->NewLap());
    EXPECT_EQ(statistics->lap, 3);
}

TEST_F(StatisticsTest, PlacesGainedAreCountedFromTheRankFiveSecondsIn) {
    StraightRoute(100);
    SpawnCar({0, 0, 0});
    // The rank has to be set before the frames run, because the value held five seconds in becomes
    // the baseline: 3 - 1 gives the 2 places expected below.
    statistics->rank = 3;
    Frames(5 * 60 + 2);
    statistics->rank = 2;
    statistics->CheckOvertaking();
    statistics->rank = 1;
    statistics->CheckOvertaking();
    EXPECT_EQ(statistics->RankOvertaking, 2);
    EXPECT_FALSE(statistics->isOvertaking);
    statistics->rank = 2;
    statistics->CheckOvertaking();
    EXPECT_TRUE(statistics->isOvertaking);
}

}  // namespace
