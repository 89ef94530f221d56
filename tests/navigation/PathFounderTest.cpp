#include <gtest/gtest.h>

#include "game/navigation/PathFounder.h"
#include "tests/navigation/NavGraphFixture.h"

using game::NavPoint;
using game::PathFounder;

namespace {

class PathFounderTest : public nav_test::NavGraphFixture {
protected:
    std::vector<std::string> Route(PathFounder& pf, NavPoint* from, NavPoint* to) {
        std::vector<NavPoint*> path;
        if (!pf.FoundPath(from, to, path)) return {"<none>"};
        return Names(path);
    }
};

TEST_F(PathFounderTest, ShortestRouteByLengthNotByHopsWithItsDistanceLogged) {
    // 0 -> 1 -> 3 is two hops and 50 long; 0 -> 2 -> 4 -> 3 is three hops and 30 long.
    auto p = Graph({{0, 0, 0}, {15, 0, 20}, {10, 0, 0}, {30, 0, 0}, {20, 0, 0}}, {{1, 2}, {3}, {4}, {}, {3}});
    PathFounder pf;
    pf.RefreshGraph(p);
    EXPECT_EQ(Route(pf, p[0], p[3]), (std::vector<std::string>{"NavPoint 0", "NavPoint 2", "NavPoint 4", "NavPoint 3"}));
    EXPECT_EQ(LogCount("Path is found! Distance: 30"), 1);

    // Links are kept shortest first.
    std::vector<float> lengths;
    for (const auto& link : pf.Nodes()[0].links) lengths.push_back(link.distance);
    EXPECT_EQ(lengths, (std::vector<float>{10.0f, 25.0f}));
}

TEST_F(PathFounderTest, SourceEqualToDestinationIsThatPointAtDistanceZero) {
    auto p = Graph({{0, 0, 0}, {10, 0, 0}}, {{1}, {0}});
    PathFounder pf;
    pf.RefreshGraph(p);
    EXPECT_EQ(Route(pf, p[1], p[1]), std::vector<std::string>{"NavPoint 1"});
    EXPECT_EQ(LogCount("Path is found! Distance: 0"), 1);
}

TEST_F(PathFounderTest, EqualRoutesGoThroughTheNodeSettledFirst) {
    // A(0) reaches B and C at the same distance, and both reach D at the same distance. The
    // array order decides which is settled first; the later equal relaxation does not win.
    struct Case {
        const char* name;
        std::vector<glm::vec3> positions;
        std::vector<std::vector<int>> links;
        float viaZ;  // where the route's middle point lies
    };
    const glm::vec3 a(0, 0, 0), north(10, 0, 10), south(10, 0, -10), d(20, 0, 0);
    const std::vector<Case> cases = {
        {"north first in the array", {a, north, south, d}, {{1, 2}, {3}, {3}, {}}, 10.0f},
        {"north first, south first in the links", {a, north, south, d}, {{2, 1}, {3}, {3}, {}}, 10.0f},
        {"south first in the array", {a, south, north, d}, {{1, 2}, {3}, {3}, {}}, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root = engine::GameObject::Create(c.name);
        auto p = Graph(c.positions, c.links);
        PathFounder pf;
        pf.RefreshGraph(p);
        std::vector<NavPoint*> path;
        ASSERT_TRUE(pf.FoundPath(p[0], p[3], path));
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[1]->GetTransform().Position().z, c.viaZ);
    }
}

TEST_F(PathFounderTest, ALinkOutsideTheSetIsReportedAndLeftOut) {
    auto p = Graph({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{1, 2}, {2}, {}});
    PathFounder pf;
    // Point 2 is not handed to the refresh, so point 0's and point 1's links to it are dropped.
    pf.RefreshGraph({p[0], p[1]});
    EXPECT_EQ(LogCount("Linked node not found in navigation points! Check links for node NavPoint 0"), 1);
    EXPECT_EQ(LogCount("Linked node not found in navigation points! Check links for node NavPoint 1"), 1);
    EXPECT_EQ(Route(pf, p[0], p[1]), (std::vector<std::string>{"NavPoint 0", "NavPoint 1"}));
    // Asking for the left-out point is a graph that was not refreshed with it.
    EXPECT_EQ(Route(pf, p[0], p[2]), std::vector<std::string>{"<none>"});
    const auto entries = LogSink().Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().message, "Navigation graph not refreshed. Do it for found paths");
    EXPECT_EQ(entries.back().level, engine::LogLevel::Warning);
}

TEST_F(PathFounderTest, OneWayLinksAndUnreachablePointsGiveNoPath) {
    // 0 -> 1 only; 2 -> 0; nothing reaches 2.
    auto p = Graph({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {{1}, {}, {0}});
    PathFounder pf;
    pf.RefreshGraph(p);
    EXPECT_EQ(Route(pf, p[1], p[0]), std::vector<std::string>{"<none>"});
    EXPECT_EQ(LogCount("Path not found! Check links for nodes."), 1);
    EXPECT_EQ(LogSink().Entries().back().level, engine::LogLevel::Info);

    // A success from another source leaves no trace that would let the next search through.
    EXPECT_EQ(Route(pf, p[2], p[1]), (std::vector<std::string>{"NavPoint 2", "NavPoint 0", "NavPoint 1"}));
    EXPECT_EQ(Route(pf, p[0], p[2]), std::vector<std::string>{"<none>"});
    EXPECT_EQ(LogCount("Path not found! Check links for nodes."), 2);
}

}  // namespace
