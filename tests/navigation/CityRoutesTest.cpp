// Every committed city's road graph, made into navigation points as a location scene does,
// carries a route between two far-apart points.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/city/LocationData.h"
#include "game/navigation/NavigationController.h"
#include "game/navigation/NavPointsBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

// The parameter is the number in the location's file name, so 3 loads Location3.json.
class CityRoutesTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CityRoutesTest, RouteFromTheStartToTheFarthestPoint) {
    LoadEmptyScene();
    const std::string file = std::string(ZARVIC_SOURCE_DATA_DIR) + "/locations/Location" + std::to_string(GetParam()) + ".json";
    const auto city = game::LoadLocationFile(file);
    ASSERT_TRUE(city.has_value()) << file;
    ASSERT_FALSE(city->startPoints.empty());

    engine::GameObject* root = engine::GameObject::Create("Navigation");
    auto* nav = root->AddComponent<game::NavigationController>();
    const auto points = game::NavPointsBuilder::Build(root->GetTransform(), city->navPoints);
    // Equal counts show that no record was dropped while the points were built.
    ASSERT_EQ(points.size(), city->navPoints.size());

    const glm::vec3 start = city->startPoints.front().position;
    // Farthest in a straight line from the first start point, not by road.
    const auto far = std::max_element(city->navPoints.begin(), city->navPoints.end(), [&](const auto& a, const auto& b) {
        return glm::distance(a.position, start) < glm::distance(b.position, start);
    });
    // The route is asked for between plain objects, which the controller snaps to their nearest
    // navigation points. The goal stands exactly on a point, while the start may lie off the
    // graph.
    engine::GameObject* from = engine::GameObject::Create("Start");
    from->GetTransform().SetPosition(start);
    engine::GameObject* goal = engine::GameObject::Create("Goal");
    goal->GetTransform().SetPosition(far->position);

    const auto route = nav->GetPath({from, goal}, true);
    ASSERT_TRUE(route.has_value());
    // The shortest route accepted is a lead-in point, the point nearest the start, one further
    // point and the goal object.
    ASSERT_GE(route->size(), 4u);
    EXPECT_EQ(route->back(), goal);
    EXPECT_EQ(LogContaining("Path is found! Distance: "), 1);

    // Between the lead-in and the goal, each point is a link of the one before it.
    float length = 0.0f;
    // Index 0 is the lead-in, which need not link forward to index 1, and the last entry is the
    // goal marker, which has no NavPoint. Starting at 2 and stopping one short of the end skips
    // both: a route of five entries checks 1 to 2 and 2 to 3.
    for (std::size_t i = 2; i + 1 < route->size(); ++i) {
        const auto* prev = (*route)[i - 1]->GetComponent<game::NavPoint>();
        const auto* next = (*route)[i]->GetComponent<game::NavPoint>();
        ASSERT_TRUE(prev && next);
        EXPECT_TRUE(std::any_of(prev->navLinks.begin(), prev->navLinks.end(),
                                [&](const engine::Ref<game::NavPoint>& l) { return l.Get() == next; }))
            << (*route)[i - 1]->Name() << " -> " << (*route)[i]->Name();
        length += glm::distance(prev->GetTransform().Position(), next->GetTransform().Position());
    }
    // A chain of legs cannot be shorter than the straight line between its ends. The last
    // navigation point is the one the goal stands on, so its position closes the comparison; the
    // centimetre absorbs rounding in the sum.
    EXPECT_GE(length, glm::distance((*route)[1]->GetTransform().Position(), far->position) - 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cities, CityRoutesTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Location" + std::to_string(info.param); });

}  // namespace
