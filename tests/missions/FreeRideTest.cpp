/*
 * Checks that a free ride goes on without a win or a fail: reaching the pickup, straying too long
 * or drawing an unreachable destination leads to another route. The destinations are coins at the
 * fixture's four coin points, and the circuit runs from near the car to the chosen one. The tests
 * follow this through Target, which reads the task's current destination anew on each call.
 */
#include <gtest/gtest.h>

#include "game/city/Pickups.h"
#include "game/missions/TaskRandomPoint.h"
#include "platform/engine/Random.h"
#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

class FreeRideTest : public MissionFixture {
protected:
    // Null when there is no mission or its task is of another type; Target passes that null on, so
    // both can be used before a ride exists.
    TaskRandomPoint* RideTask() const { return Current() ? dynamic_cast<TaskRandomPoint*>(Current()->CurrentTask()) : nullptr; }
    Component* Target() const { return RideTask() ? dynamic_cast<Component*>(RideTask()->ObjectFinish()) : nullptr; }
};

TEST_F(FreeRideTest, ReachingThePickupStartsANewRouteFromTheCarAtOnce) {
    StartLocation(TypeModeEnum::FreeRide, 0);
    EndCountdown();
    ASSERT_NE(Target(), nullptr);
    auto* coin = dynamic_cast<CoinObject*>(Target());
    ASSERT_NE(coin, nullptr);
    const glm::vec3 reached = coin->GetTransform().Position();
    // The trigger is fired by hand, so the car is moved first; the new route takes its start from
    // there.
    Car()->GetTransform().SetPosition(reached);
    coin->OnTriggerEnter(*Fake());

    Component* next = Target();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, coin);
    WaypointCircuit* circuit = Current()->GetWaypointCircuit();
    ASSERT_GE(circuit->points.size(), 2u);
    EXPECT_LT(glm::distance(circuit->points.front(), reached), 60.0f);  // lead-in from where the car is
    EXPECT_LT(glm::distance(circuit->points.back(), next->GetTransform().Position()), 1.0f);
    EXPECT_EQ(wins + fails, 0);
    EXPECT_EQ(wonRaceReports, 0);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
}

TEST_F(FreeRideTest, TwentySecondsAwayFromTheRouteAsksForANewOne) {
    StartLocation(TypeModeEnum::FreeRide, 0);
    EndCountdown();
    const Component* first = Target();
    ASSERT_NE(first, nullptr);
    // This is level with x 500 but 300 to the side of the street. The old route began near x 0, so
    // a front within 60 of 500 shows that a new one was laid.
    const glm::vec3 away{500.0f, 0.0f, 300.0f};
    Car()->GetTransform().SetPosition(away);
    Seconds(19.0f);
    EXPECT_EQ(Target(), first);
    // 19 + 1.5 makes 20.5 seconds away, just past the limit of twenty.
    Seconds(1.5f);
    WaypointCircuit* circuit = Current()->GetWaypointCircuit();
    ASSERT_GE(circuit->points.size(), 2u);
    // The fresh route leaves from the road point nearest to the car.
    EXPECT_LT(std::abs(circuit->points.front().x - away.x), 60.0f);
    EXPECT_EQ(wins + fails, 0);
}

// Pickups the road graph cannot reach (out on the island) are passed over for one it can; only
// when none can be reached does the ride end in the menu.
TEST_F(FreeRideTest, AnUnreachableDestinationIsReplacedByAnother) {
    struct Case {
        int reachable;  // coin points left on the road
        bool rides;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.reachable);
        for (std::size_t i = 0; i < cityController->_coinsPointTransforms.size(); ++i) {
            // With reachable at 1, coin point 0 at x 300 stays on the street and points 1 to 3
            // move to the island; with 0, all four move.
            if (static_cast<int>(i) < c.reachable) continue;
            cityController->_coinsPointTransforms[i]->GetTransform().SetPosition(
                kIsland + glm::vec3(60.0f * static_cast<float>(i), 0.0f, 0.0f));
        }
        // A fixed seed makes the draw repeatable, so the first case meets an unreachable coin
        // before the good one and the log line appears.
        engine::Random::InitState(7);
        // Taken and dropped, so that the message checked below belongs to this case.
        MissionController::TakePendingMenuMessage();
        StartLocation(TypeModeEnum::FreeRide, 0);
        if (c.rides) {
            EndCountdown();
            ASSERT_NE(Target(), nullptr);
            EXPECT_LT(glm::distance(Target()->GetTransform().Position(), glm::vec3(300.0f, 0.0f, 0.0f)), 1.0f);
            EXPECT_GE(LogContaining("another one is chosen"), 1);
            EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
        } else {
            EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Menu);
            EXPECT_EQ(MissionController::TakePendingMenuMessage(), MissionController::kUnavailableMessage);
            EXPECT_EQ(LogContaining("can be reached over the road graph"), 1);
        }
    }
}

}  // namespace
}  // namespace missions_test
