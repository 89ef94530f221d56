/*
 * Checks the chevron ribbon that shows the route ahead of the car, the conditions that hide it,
 * and the placement of a distant goal's beacon. The ribbon reads the route through the fixture's
 * tracker and the road height through a probe, both replaced here by lambdas. Tests change the
 * car, the route or a setting and then run one frame, after which the ribbon must have caught up.
 */
#include <gtest/gtest.h>

#include "game/navigation/GuidanceSettings.h"
#include "game/navigation/RouteRibbon.h"
#include "game/navigation/TargetBeacon.h"
#include "tests/navigation/RaceFixture.h"

namespace {

class RouteRibbonTest : public nav_test::RaceFixture {
protected:
    game::RouteRibbon* MakeRibbon() {
        game::RouteRibbon* ribbon = game::RouteRibbon::Create();
        // The lambda reads the fixture's member at each call, so it returns the tracker of the
        // latest SpawnCar.
        ribbon->trackerSource = [this] { return tracker; };
        // The road lies half a metre under the route's points.
        ribbon->groundProbe = [](const glm::vec3& from, float) -> std::optional<float> { return from.y + 0.5f; };
        return ribbon;
    }
};

TEST_F(RouteRibbonTest, FollowsTheTrackersRouteAheadOfTheCarAndMovesOnAtTheNextCheckpoint) {
    StraightRoute(300);
    SpawnCar({20, 0, 0});
    game::RouteRibbon* ribbon = MakeRibbon();
    Frames(1);
    std::vector<glm::vec3> chevrons = ribbon->VisibleChevrons();
    ASSERT_FALSE(chevrons.empty());
    EXPECT_GE(chevrons.front().x, 20.0f + ribbon->startAhead);
    EXPECT_LE(chevrons.front().x, 20.0f + ribbon->startAhead + ribbon->spacing);
    EXPECT_LE(chevrons.back().x, 20.0f + ribbon->reach);
    // With the upper bound above, this pins the last chevron to within one spacing of the reach,
    // so a ribbon that ends early fails.
    EXPECT_GT(chevrons.back().x, 20.0f + ribbon->reach - ribbon->spacing - 1e-3f);
    for (std::size_t k = 0; k < chevrons.size(); ++k) {
        EXPECT_NEAR(chevrons[k].z, 0.0f, 1e-3f);
        EXPECT_NEAR(chevrons[k].y, -0.5f + ribbon->lift, 1e-4f);  // on the road, not on the route's points
        if (k > 0) {
            EXPECT_NEAR(chevrons[k].x - chevrons[k - 1].x, ribbon->spacing, 1e-3f);
        }
    }
    EXPECT_NEAR(ribbon->RemainingDistance(), 280.0f, 1e-3f);

    // Driving on: the ribbon keeps starting just ahead of the car, and stops short of the end.
    MoveCar({230, 0, 1.5f});
    Frames(1);
    chevrons = ribbon->VisibleChevrons();
    ASSERT_FALSE(chevrons.empty());
    EXPECT_GE(chevrons.front().x, 230.0f + ribbon->startAhead);
    EXPECT_LE(chevrons.back().x, 300.0f - ribbon->endGap);

    // The checkpoint is reached and the next task hands the circuit its own route, north.
    Route({{230, 0, 0}, {230, 0, 50}, {230, 0, 100}, {230, 0, 150}, {230, 0, 200}});
    Frames(1);
    chevrons = ribbon->VisibleChevrons();
    ASSERT_FALSE(chevrons.empty());
    for (const glm::vec3& c : chevrons) EXPECT_NEAR(c.x, 230.0f, 1e-3f);
    EXPECT_GE(chevrons.front().z, 1.5f + ribbon->startAhead);
    EXPECT_LE(chevrons.front().z, 1.5f + ribbon->startAhead + ribbon->spacing);
    // The new route is 200 long and the car stands 1.5 along it, since its old sideways offset in
    // z now points along the route.
    EXPECT_NEAR(ribbon->RemainingDistance(), 198.5f, 1e-3f);
}

TEST_F(RouteRibbonTest, TheSettingAndTheTaskHideTheRibbon) {
    StraightRoute(300);
    SpawnCar({20, 0, 0});
    game::RouteRibbon* ribbon = MakeRibbon();
    bool timeAttack = true;
    ribbon->shownWhen = [&] { return timeAttack; };
    Frames(1);
    ASSERT_TRUE(ribbon->Showing());

    game::GuidanceSettings::SetRouteRibbon(false);
    // The fallback is 1, so reading 0 proves that the setting was really stored.
    EXPECT_EQ(Settings().GetInt(game::GuidanceSettings::RouteRibbonKey, 1), 0);
    Frames(1);
    EXPECT_FALSE(ribbon->Showing());
    EXPECT_TRUE(ribbon->VisibleChevrons().empty());
    EXPECT_FALSE(ribbon->GetTransform().GetChild(0).GetGameObject().ActiveSelf());
    // The distance to the checkpoint is still known for the HUD.
    MoveCar({120, 0, 0});
    Frames(1);
    EXPECT_NEAR(ribbon->RemainingDistance(), 180.0f, 1e-3f);

    game::GuidanceSettings::SetRouteRibbon(true);
    Frames(1);
    EXPECT_TRUE(ribbon->Showing());
    timeAttack = false;
    Frames(1);
    EXPECT_FALSE(ribbon->Showing());
}

TEST(TargetBeacon, AFarGoalIsDrawnNearerAndSmallerInTheSameDirection) {
    const glm::vec3 eye(10.0f, 3.0f, 0.0f);
    const glm::vec3 near(10.0f, 0.0f, 80.0f);
    const game::TargetBeacon::Placement close = game::TargetBeacon::Place(eye, near, 110.0f);
    EXPECT_EQ(close.position, near);
    EXPECT_EQ(close.scale, 1.0f);
    // The offset from the eye is (400, -3, 300), so the scale comes to about 110 / 500 = 0.22.
    // Shrinking by the same ratio as the distance keeps the apparent size unchanged.
    const glm::vec3 far(410.0f, 0.0f, 300.0f);  // 500 m away
    const game::TargetBeacon::Placement drawn = game::TargetBeacon::Place(eye, far, 110.0f);
    EXPECT_NEAR(glm::distance(eye, drawn.position), 110.0f, 1e-3f);
    EXPECT_NEAR(drawn.scale, 110.0f / glm::distance(eye, far), 1e-6f);
    const glm::vec3 seen = glm::normalize(drawn.position - eye), real = glm::normalize(far - eye);
    EXPECT_NEAR(glm::dot(seen, real), 1.0f, 1e-6f);
}

}  // namespace
