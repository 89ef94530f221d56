#include <gtest/gtest.h>

#include <set>

#include "game/car/CarCatalogue.h"
#include "game/city/TrafficCars.h"
#include "game/city/TrafficController.h"
#include "game/core/ObjectsPool.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/WaypointContainer.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class TrafficTest : public testing_support::GameFixture {
protected:
    TrafficTest() {
        LoadEmptyScene();
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<physics::BoxCollider>()->SetSize({2000, 1, 2000});
        // A wall on the +X side hides the points behind it; the -X side is open.
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform().SetPosition({120, 5, 0});
        wall->AddComponent<physics::BoxCollider>()->SetSize({2, 10, 400});
        // One route along +X, one along -X, points every few metres.
        route = GameObject::Create("RouteA")->AddComponent<vehicle::WaypointContainer>();
        for (float x : {50.0f, 100.0f, 150.0f, 200.0f, 250.0f}) route->AddWaypoint({x, 0, 0});
        open = GameObject::Create("RouteB")->AddComponent<vehicle::WaypointContainer>();
        for (float x : {-150.0f, -160.0f}) open->AddWaypoint({x, 0, 0});
        CarsConfig cars;
        auto p = std::make_shared<CarMainParameters>();
        cars._informationCars.push_back({p});
        traffic = GameObject::Create("Traffic")->AddComponent<TrafficController>();
        traffic->_botTemplateList = MakeTrafficTemplates(cars, 13);
        Frames(1);
        traffic->Init();
    }
    vehicle::WaypointContainer* route = nullptr;
    vehicle::WaypointContainer* open = nullptr;
    TrafficController* traffic = nullptr;
};

TEST_F(TrafficTest, CarsArePlacedOnlyInTheRingAndOutOfSight) {
    std::set<float> used;
    for (int i = 0; i < 40; ++i) {
        const auto* w = traffic->FindPosition();
        ASSERT_NE(w, nullptr);
        used.insert(w->trans->GetTransform().Position().x);
    }
    // 100 is exactly the inner edge (never), 200 exactly the outer edge (allowed), both behind
    // the wall; -150 and -160 are in plain view.
    EXPECT_EQ(used, (std::set<float>{150.0f, 200.0f}));
}

TEST_F(TrafficTest, AtMostTheMaximumAreActiveAndFarCarsAreHiddenThenReused) {
    for (int i = 0; i < 5; ++i) traffic->AddBot();
    EXPECT_EQ(traffic->ActiveCount(), 3);
    EXPECT_EQ(traffic->Bots().size(), 3u);
    vehicle::AICarController* far = traffic->Bots()[1].Get();
    far->GetGameObject().GetTransform().SetPosition({301, 0, 0});
    Frames(1);
    EXPECT_FALSE(far->GetGameObject().ActiveSelf());
    EXPECT_EQ(traffic->ActiveCount(), 2);
    traffic->AddBot();
    EXPECT_TRUE(far->GetGameObject().ActiveSelf());  // the hidden car is the one placed again
    EXPECT_EQ(traffic->Bots().size(), 3u);
    const float x = far->GetGameObject().GetTransform().Position().x;
    EXPECT_TRUE(x == 150.0f || x == 200.0f);
    EXPECT_EQ(far->waypoints.Get(), route);  // it follows the route of its point
}

TEST_F(TrafficTest, ThePlacementRoutineTriesEveryTwoAndAHalfSecondsAfterAFiveSecondDelay) {
    Frames(60 * 7);
    EXPECT_EQ(traffic->ActiveCount(), 0);  // first try at about 7.5 s
    Frames(60 * 1);
    EXPECT_EQ(traffic->ActiveCount(), 1);
    Frames(60 * 5);
    EXPECT_EQ(traffic->ActiveCount(), 3);
}

}  // namespace
