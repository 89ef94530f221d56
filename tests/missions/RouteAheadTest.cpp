// The route to the next checkpoint goes on the way the car is driving: on a two-way street the
// other lane's point may be the nearest, and a route from there would turn the car round.
#include <gtest/gtest.h>

#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

// Two lanes 5 m apart along +X: eastbound at z = -2.5 with points every 50 m from 0, westbound
// at z = +2.5 with points every 50 m from 40, joined round both ends.
class RouteAheadTest : public MissionFixture {
protected:
    RouteAheadTest() {
        std::vector<glm::vec3> positions;
        std::vector<std::vector<int>> links;
        constexpr int kPoints = 21;
        for (int i = 0; i < kPoints; ++i) {
            positions.push_back({i * 50.0f, 0.0f, -2.5f});
            links.push_back({i + 1 < kPoints ? i + 1 : 2 * kPoints - 1});
        }
        for (int i = 0; i < kPoints; ++i) {
            positions.push_back({40.0f + i * 50.0f, 0.0f, 2.5f});
            links.push_back({i > 0 ? kPoints + i - 1 : 0});
        }
        lanes = GameObject::Create("Lanes")->AddComponent<NavigationController>();
        lanes->Init(NavPointsBuilder::Build(lanes->GetTransform(), positions, links));
        root->_navigationController = lanes;
        city.missions = {Career(0, {{{400, 0, -2.5f}, 60.0f}, {{800, 0, -2.5f}, 60.0f}})};
    }

    // The car reaches the first checkpoint's zone at `at`, facing along `heading` degrees.
    void ReachFirstCheckpointAt(const glm::vec3& at, float heading) {
        StartLocation(TypeModeEnum::Career, 0);
        EndCountdown();
        RaceCheckPointZone* zone = CurrentZone();
        ASSERT_NE(zone, nullptr);
        Car()->GetTransform().SetPositionAndRotation(at, engine::EulerToQuat({0.0f, heading, 0.0f}));
        ActiveLook(*zone)->OnTriggerEnter(*Fake());
        ASSERT_EQ(TimeAttack()->IndexTask(), 1);
    }

    NavigationController* lanes = nullptr;
};

TEST_F(RouteAheadTest, TheNextRouteGoesOnAlongTheCarsLaneThoughTheOtherLaneIsNearer) {
    // Near the centre line, 3.5 m from the westbound point at x = 390 and 10 m from the
    // eastbound checkpoint point.
    ReachFirstCheckpointAt({390.0f, 0.0f, -1.0f}, 90.0f);
    WaypointCircuit* circuit = Current()->GetWaypointCircuit();
    ASSERT_GE(circuit->points.size(), 2u);
    EXPECT_LT(circuit->points[1].z, 0.0f) << "the route starts on the other lane";
    EXPECT_LT(circuit->Length(), 450.0f);  // straight on to x = 800, not round the far end
    EXPECT_LT(std::abs(circuit->points.back().x - 800.0f), 1.0f);
}

TEST_F(RouteAheadTest, ACarFacingTheOtherWayIsSentOnAlongTheOtherLane) {
    // The zone spans the street: it can be reached westbound, on the far lane.
    ReachFirstCheckpointAt({405.0f, 0.0f, 2.0f}, -90.0f);
    WaypointCircuit* circuit = Current()->GetWaypointCircuit();
    ASSERT_GE(circuit->points.size(), 2u);
    EXPECT_GT(circuit->points[1].z, 0.0f);
    EXPECT_LT(circuit->points[1].x, 405.0f);  // on westward, then round the west end
}

}  // namespace
}  // namespace missions_test
