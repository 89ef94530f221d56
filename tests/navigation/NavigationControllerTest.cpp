/*
 * Exercises route building and tracking on small graphs whose answers can be worked out by hand.
 * Stops are snapped to their nearest points and joined leg by leg; a sprint route then gains a
 * lead-in point and the goal object, while a lap route closes on itself. Tracking is driven by
 * calling the points' trigger handlers directly, as if a car had driven into them. The last test
 * steps the arrow that turns towards a target, which needs no graph.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/missions/WaypointCircuit.h"
#include "game/navigation/NavigationArrow.h"
#include "game/navigation/NavigationController.h"
#include "tests/navigation/NavGraphFixture.h"

using game::NavigationController;
using game::NavPoint;

namespace {

// Trigger handlers take a component, so this empty one gives a marker object something to enter
// with. Whether it counts as the player depends on its object's tag.
struct Body : engine::Component {};

class NavigationControllerTest : public nav_test::NavGraphFixture {
protected:
    // The controller sits on the object that Graph builds its points under. It is added before any
    // exist and the tests never hand them over, so it has to find them itself.
    NavigationControllerTest() { nav = root->AddComponent<NavigationController>(); }

    // a = 0 at the origin, c = 1 and b = 2 further along +X, x = 3 behind a, y = 4 beside a.
    std::vector<NavPoint*> Street(std::vector<int> linksOfA) {
        // Points 3 and 4 lead only to a, so they lie on no shortest way along the street. They can
        // appear in a route only as its lead-in, and only when a links to them.
        return Graph({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {-10, 0, 0}, {0, 0, -10}},
                     {std::move(linksOfA), {2, 0}, {1}, {0}, {0}});
    }
    std::vector<std::string> Build(const std::vector<engine::GameObject*>& objects, bool isSprint) {
        const auto route = nav->GetPath(objects, isSprint);
        // A failed route becomes a one-entry list, so that success and failure compare in the same
        // way.
        if (!route) return {"<none>"};
        return Names(*route);
    }

    NavigationController* nav = nullptr;
};

TEST_F(NavigationControllerTest, SprintRoutesGetALeadInPointAndEndAtTheGoalObject) {
    struct Case {
        const char* name;
        std::vector<int> linksOfA;
        std::vector<glm::vec3> stops;  // start, helpers..., goal
        std::vector<std::string> route;
    };
    // The lead-in is found among a's links, looking from the last one back and passing over the
    // route's next point. With links 4, 3, 1 the next point 1 is skipped and 3 is taken; with 3,
    // 1, 4 it is 4. The final name is the goal marker's own, so four stops end in "Stop 3".
    const std::vector<Case> cases = {
        {"lead-in is a's last link that is not the next point", {1, 3}, {{0, 0, 1}, {20, 0, 1}},
         {"NavPoint 3", "NavPoint 0", "NavPoint 1", "NavPoint 2", "Stop 1"}},
        {"the next point is never the lead-in", {4, 3, 1}, {{0, 0, 1}, {20, 0, 1}},
         {"NavPoint 3", "NavPoint 0", "NavPoint 1", "NavPoint 2", "Stop 1"}},
        {"the last of several candidates", {3, 1, 4}, {{0, 0, 1}, {20, 0, 1}},
         {"NavPoint 4", "NavPoint 0", "NavPoint 1", "NavPoint 2", "Stop 1"}},
        {"no other link: the start repeats", {1}, {{0, 0, 1}, {20, 0, 1}},
         {"NavPoint 0", "NavPoint 0", "NavPoint 1", "NavPoint 2", "Stop 1"}},
        {"helpers on one point add nothing between them", {1, 3}, {{0, 0, 1}, {10, 0, 1}, {10, 0, -1}, {20, 0, 1}},
         {"NavPoint 3", "NavPoint 0", "NavPoint 1", "NavPoint 2", "Stop 3"}},
        {"start and goal on one point", {1, 3}, {{0, 0, 1}, {0, 0, -1}}, {"NavPoint 3", "NavPoint 0", "Stop 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points from earlier cases stay in the scene at the same positions. A new root and
        // controller keep them out of this case's graph, and Street and Build pick both up through
        // the fixture's fields.
        root = engine::GameObject::Create("Navigation");
        nav = root->AddComponent<NavigationController>();
        Street(c.linksOfA);
        std::vector<engine::GameObject*> stops;
        for (std::size_t i = 0; i < c.stops.size(); ++i) stops.push_back(Marker("Stop " + std::to_string(i), c.stops[i]));
        EXPECT_EQ(Build(stops, true), c.route);
    }
}

TEST_F(NavigationControllerTest, ARepeatedStartIsMergedByTheCircuit) {
    Street({1});
    const auto route = nav->GetPath({Marker("S", {0, 0, 1}), Marker("G", {20, 0, 1})}, true);
    ASSERT_TRUE(route.has_value());
    auto* circuit = engine::GameObject::Create("Mission")->AddComponent<game::WaypointCircuit>();
    // The route comes in as 0, 0, 1, 2, G, because a has no other link to lead in from. The
    // circuit drops the second 0, which would otherwise be a leg of zero length.
    circuit->Init(*route, true);
    std::vector<engine::GameObject*> kept;
    for (const auto& w : circuit->Waypoints()) kept.push_back(w.Get());
    EXPECT_EQ(Names(kept), (std::vector<std::string>{"NavPoint 0", "NavPoint 1", "NavPoint 2", "G"}));
    // 20 m along the street plus 1 m from point 2 across to the goal; no closing leg back to the
    // start is counted.
    EXPECT_FLOAT_EQ(circuit->Length(), 20.0f + 1.0f);
}

TEST_F(NavigationControllerTest, LapRoutesAreClosedLoopsWithoutTheRepeatedStart) {
    Street({1, 3});
    // The legs run 0, 1, 2 and then back through 1 to 0. The final 0 is left off because the loop
    // closes there anyway, and neither a lead-in nor the marker objects are added.
    EXPECT_EQ(Build({Marker("S", {0, 0, 1}), Marker("H", {20, 0, 1})}, false),
              (std::vector<std::string>{"NavPoint 0", "NavPoint 1", "NavPoint 2", "NavPoint 1"}));
}

TEST_F(NavigationControllerTest, ALegWithoutARouteFailsTheWholeRoute) {
    // Nothing leads to point 2.
    Graph({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{1}, {0}, {1}});
    EXPECT_EQ(Build({Marker("S", {0, 0, 0}), Marker("G", {20, 0, 0})}, true), std::vector<std::string>{"<none>"});
    EXPECT_EQ(LogCount(NavigationController::kRouteFailedMessage), 1);
    EXPECT_EQ(LogSink().Entries().back().level, engine::LogLevel::Error);
    EXPECT_TRUE(nav->currentPath.empty());

    // Without any points there is nothing to snap to.
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<NavigationController>();
    // This controller's object has no points under it, and the three under the root do not count
    // for it.
    EXPECT_EQ(empty->GetNearPoint(glm::vec3(0.0f)), nullptr);
    EXPECT_FALSE(empty->GetPath({Marker("S", {0, 0, 0}), Marker("G", {5, 0, 0})}, true).has_value());
}

TEST_F(NavigationControllerTest, NearestPointTiesGoToThePointListedFirst) {
    auto p = Graph({{-5, 0, 0}, {5, 0, 0}, {0, 0, 7}}, {{}, {}, {}});
    struct Case {
        glm::vec3 at;
        NavPoint* expected;
    };
    // The origin is 5 m from both of the first two points, so the order decides. At x = 0.1 the
    // distances are 5.1 and 4.9, and the second point wins outright.
    for (const Case& c : {Case{{0, 0, 0}, p[0]}, Case{{0.1f, 0, 0}, p[1]}, Case{{0, 0, 5}, p[2]}}) {
        EXPECT_EQ(nav->GetNearPoint(c.at), c.expected) << c.at.x << "," << c.at.z;
    }
}

TEST_F(NavigationControllerTest, TrackingShortensReplansAndEndsAtTheDestination) {
    // A two-way street 0..5 along +X, and a side point 6 that joins it at 4.
    std::vector<glm::vec3> positions;
    std::vector<std::vector<int>> links;
    for (int i = 0; i < 6; ++i) {
        positions.push_back({10.0f * i, 0, 0});
        links.push_back({});
        if (i > 0) links[i].push_back(i - 1);
        if (i < 5) links[i].push_back(i + 1);
    }
    positions.push_back({40, 0, 10});
    // The side link is one way: 6 leads to 4 but nothing leads to 6, so the first route cannot
    // pass through it.
    links.push_back({4});
    auto p = Graph(positions, links);
    auto path = [&] { return Names(nav->CurrentPath()); };

    nav->StartTracking({p[0], p[5]});
    ASSERT_EQ(path().size(), 6u);

    // The player's arrival is reported by the point's trigger volume.
    engine::GameObject* player = Marker("Car", {20, 0, 0});
    player->SetTag("Player");
    Body* body = player->AddComponent<Body>();
    // Reaching a point on the path removes it and everything before it, so entering 2 leaves 3, 4
    // and 5 although 0 and 1 were never entered.
    p[2]->OnTriggerEnter(*body);
    EXPECT_EQ(path(), (std::vector<std::string>{"NavPoint 3", "NavPoint 4", "NavPoint 5"}));
    EXPECT_EQ(p[2]->currentPlayer.Get(), player);
    p[2]->OnTriggerExit(*body);
    EXPECT_EQ(p[2]->currentPlayer.Get(), nullptr);

    // Traffic does not count.
    engine::GameObject* other = Marker("Traffic", {0, 0, 0});
    p[3]->OnTriggerEnter(*other->AddComponent<Body>());
    EXPECT_EQ(path().size(), 3u);

    // Point 6 is off the path, so the route is planned again from there to the same destination.
    // The full way is 6, 4, 5, and the point just reached is left out.
    p[6]->OnTriggerEnter(*body);
    EXPECT_EQ(path(), (std::vector<std::string>{"NavPoint 4", "NavPoint 5"}));

    p[5]->OnTriggerEnter(*body);
    EXPECT_EQ(LogCount(NavigationController::kDestinationMessage), 1);
    EXPECT_TRUE(path().empty());
    // Once the destination is reached, no point may keep its callback, including those off the
    // path; otherwise a later arrival would still be reported to a finished tracking.
    for (NavPoint* point : p) EXPECT_FALSE(point->onPlayerReached);
}

TEST_F(NavigationControllerTest, ArrowTurnsAtMostEightyDegreesASecondAndLeansUp) {
    auto* arrow = engine::GameObject::Create("Arrow")->AddComponent<game::NavigationArrow>();
    engine::GameObject* target = Marker("Target", {0, 0, -10});
    arrow->UpdateTarget(&target->GetTransform());
    // The target is straight behind, so the arrow may turn either way round. Taking the size of x
    // gives the same 0 to 180 degrees for both.
    auto yaw = [&] {
        const glm::vec3 f = arrow->GetTransform().Forward();
        return glm::degrees(std::atan2(std::fabs(f.x), f.z));
    };
    // Sixty steps make one second and so 80 degrees. The 120 steps that follow would allow 160
    // more, but only 100 remain, so the arrow must stop at 180 without overshooting.
    for (int i = 0; i < 60; ++i) arrow->Turn(1.0f / 60.0f);
    EXPECT_NEAR(yaw(), 80.0f, 0.5f);
    // The upward lean of 10 degrees, a forward y of about 0.174, has to hold in the middle of the
    // turn as well as at its end.
    EXPECT_NEAR(arrow->GetTransform().Forward().y, std::sin(glm::radians(10.0f)), 1e-3f);
    for (int i = 0; i < 120; ++i) arrow->Turn(1.0f / 60.0f);
    EXPECT_NEAR(yaw(), 180.0f, 0.5f);
    EXPECT_NEAR(arrow->GetTransform().Forward().y, std::sin(glm::radians(10.0f)), 1e-3f);
}

}  // namespace
