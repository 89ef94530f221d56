/*
 * Checks the route spline: how waypoints become cached points and distances, how a distance
 * becomes a position and direction, and how a world position is matched to the nearest point on
 * the route. Init must run before the queries give useful answers, and one test covers what they
 * return without it. The sprint flag decides the ends: a sprint is open, while a circuit returns
 * to its first point and wraps distances.
 */
#include <gtest/gtest.h>

#include "game/missions/WaypointCircuit.h"
#include "tests/support/EngineFixture.h"

using game::WaypointCircuit;

namespace {

// Compares each axis separately, so a failure shows which component is off and by how much.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class WaypointCircuitTest : public testing_support::EngineFixture {
protected:
    WaypointCircuitTest() {
        LoadEmptyScene();
        circuit = engine::GameObject::Create("Mission")->AddComponent<WaypointCircuit>();
    }
    // Every position gets its own object, even when two positions are equal. The test for merged
    // repeats relies on this.
    std::vector<engine::GameObject*> Objects(const std::vector<glm::vec3>& positions) {
        std::vector<engine::GameObject*> out;
        for (const glm::vec3& p : positions) {
            out.push_back(engine::GameObject::Create("wp"));
            out.back()->GetTransform().SetPosition(p);
        }
        return out;
    }
    void Route(const std::vector<glm::vec3>& positions, bool sprint) { circuit->Init(Objects(positions), sprint); }

    WaypointCircuit* circuit = nullptr;
};

TEST_F(WaypointCircuitTest, CatmullRomPassesThroughItsInnerPoints) {
    const glm::vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 1);
    ExpectVec(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    ExpectVec(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    // Uniform spline at the middle: (-p0 + 9 p1 + 9 p2 - p3) / 16.
    ExpectVec(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 0.5f), (-p0 + 9.0f * p1 + 9.0f * p2 - p3) / 16.0f);
}

TEST_F(WaypointCircuitTest, SprintIsStraightBetweenItsPointsThanksToReflectedEnds) {
    // Reflecting the ends adds control points at x = -10 and x = 30. With all control points
    // evenly spaced, the spline moves linearly, so a distance of 2.5 lands exactly at x = 2.5.
    Route({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, true);
    EXPECT_EQ(circuit->distances, (std::vector<float>{0.0f, 10.0f, 20.0f}));
    EXPECT_EQ(circuit->numPoints, 3);
    EXPECT_FLOAT_EQ(circuit->Length(), 20.0f);
    for (const float d : {0.0f, 2.5f, 5.0f, 12.0f, 19.0f}) ExpectVec(circuit->GetRoutePosition(d), {d, 0, 0});
    const auto point = circuit->GetRoutePoint(5.0f);
    ExpectVec(point.position, {5, 0, 0});
    ExpectVec(point.direction, {1, 0, 0});
}

TEST_F(WaypointCircuitTest, CircuitClosesTheLoopAndWrapsDistances) {
    Route({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, false);
    // The first point is stored again at the end so that the closing side has a length: four sides
    // of 10 make 40. The count in numPoints leaves this copy out.
    ASSERT_EQ(circuit->points.size(), 5u);
    EXPECT_EQ(circuit->points[4], circuit->points[0]);
    EXPECT_EQ(circuit->numPoints, 4);
    EXPECT_FLOAT_EQ(circuit->GetLength(), 40.0f);
    ExpectVec(circuit->GetRoutePosition(40.0f), circuit->GetRoutePosition(0.0f));
    // Distances wrap in both directions: -5 + 40 = 35, and 85 - 2 x 40 = 5.
    ExpectVec(circuit->GetRoutePosition(-5.0f), circuit->GetRoutePosition(35.0f));
    ExpectVec(circuit->GetRoutePosition(85.0f), circuit->GetRoutePosition(5.0f));
    ExpectVec(circuit->GetRoutePosition(10.0f), {10, 0, 0});
}

TEST_F(WaypointCircuitTest, ConsecutiveRepeatsAreMergedOthersKept) {
    auto w = Objects({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    // Repeats are recognised by object and not by position: w[2] and w[0] lie at the same place,
    // yet both are kept at the end. The length is 10 + 10 + 0 = 20.
    circuit->Init({w[0], w[0], w[1], w[1], w[1], w[2], w[0]}, true);
    std::vector<engine::GameObject*> kept;
    for (const auto& r : circuit->Waypoints()) kept.push_back(r.Get());
    EXPECT_EQ(kept, (std::vector<engine::GameObject*>{w[0], w[1], w[2], w[0]}));
    EXPECT_FLOAT_EQ(circuit->Length(), 20.0f);
}

TEST_F(WaypointCircuitTest, NearestPointIsOnTheSegmentsAroundTheClosestCachedPoint) {
    std::vector<glm::vec3> straight;
    for (int k = 0; k <= 20; ++k) straight.push_back({10.0f * k, 0, 0});
    struct Case {
        const char* name;
        std::vector<glm::vec3> route;
        glm::vec3 at;
        glm::vec3 nearPoint;
        float distance;
        glm::vec3 direction;
    };
    // Each case gives a route, a query position, and the expected point, distance and direction.
    // On the bend, (12, 0, 6) projects onto the side that starts at (10, 0, 0), 6 units along it,
    // so the distance is 10 + 6 = 16. Several cases fix the limits of the search window: at x =
    // 195 on the 200 long route the answer stays at 190, because the last segment is not searched.
    const std::vector<Case> cases = {
        {"beside the middle of a segment", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {15, 0, 3}, {15, 0, 0},
         15.0f, {1, 0, 0}},
        {"before the start", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {-4, 0, 1}, {0, 0, 0}, 0.0f, {1, 0, 0}},
        {"on a bend", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {10, 0, 20}}, {12, 0, 6}, {10, 0, 6}, 16.0f, {0, 0, 1}},
        {"the last segment lies outside the window", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {15, 0, 3}, {10, 0, 0},
         10.0f, {1, 0, 0}},
        {"a long route stops at its last segment's start", straight, {195, 0, 2}, {190, 0, 0}, 190.0f, {1, 0, 0}},
        {"a long route searches only near the closest point", straight, {52, 0, 1}, {52, 0, 0}, 52.0f, {1, 0, 0}},
        {"one segment finds nothing", {{0, 0, 0}, {10, 0, 0}}, {5, 0, 1}, {0, 0, 0}, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Route(c.route, true);
        // No case expects -1, so a call that leaves the output untouched is caught.
        float distance = -1.0f;
        const auto p = circuit->GetRouteNearPoint(c.at, distance);
        ExpectVec(p.position, c.nearPoint);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        ExpectVec(p.direction, c.direction);
    }
}

TEST_F(WaypointCircuitTest, AnUnbuiltRouteAnswersZeroAndSaysWhy) {
    ExpectVec(circuit->GetRoutePosition(3.0f), {0, 0, 0});
    ExpectVec(circuit->GetRoutePoint(3.0f).position, {0, 0, 0});
    float distance = -1.0f;
    circuit->GetRouteNearPoint({1, 0, 0}, distance);
    EXPECT_EQ(distance, 0.0f);
    // Several queries ran, but the message may appear only once.
    EXPECT_EQ(LogContaining("the route has no cached points"), 1);
}

TEST_F(WaypointCircuitTest, EditorToolsFillTheRouteFromChildren) {
    // The creation order differs from the name order on purpose, so the two tools below can be
    // told apart.
    for (const char* name : {"wp2", "wp10", "wp1"}) engine::GameObject::Create(name, &circuit->GetTransform());
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& w : circuit->Waypoints()) out.push_back(w->Name());
        return out;
    };
    circuit->AddWaypointsFromChildren();
    // Names are sorted as text, character by character, which puts "wp10" before "wp2".
    EXPECT_EQ(names(), (std::vector<std::string>{"wp1", "wp10", "wp2"}));
    circuit->Test();
    // This tool keeps the order of the children in the hierarchy, which is the order of creation.
    EXPECT_EQ(names(), (std::vector<std::string>{"wp2", "wp10", "wp1"}));
}

}  // namespace
