// The autopilot keeps to its lane: the lane line it builds from a route follows the lane round
// a junction instead of the chord across it, and the real default car driven by it through a
// T-junction stays in its lane and off the pavement, turning right and left, at full pace and
// as the imperfect driver the career's limits are measured with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/car/Autopilot.h"
#include "game/car/CarController.h"
#include "game/car/CarFactory.h"
#include "game/core/DataManager.h"
#include "game/core/Layers.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/WaypointCircuit.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/SteeringInput.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// A T-junction as the city generator lays one out: a two-way road of 10 m (one 5 m lane each
// way) from the south ends 10.5 m before the junction's centre, and a road of the same width
// runs east-west through it. Right-hand traffic in the scene's axes (+X right of +Z).
constexpr float kHalfRoad = 5.0f;
constexpr float kJunctionEdge = 10.5f;
constexpr float kLaneOffset = 2.5f;
constexpr float kLaneHalf = 2.5f;

bool InPolygon(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The road surface: the two ribbons and the junction, whose corners by the south road are cut
// off by the pavement.
bool OnRoad(glm::vec2 p) {
    if (p.y <= -kJunctionEdge && std::fabs(p.x) <= kHalfRoad) return true;
    if (std::fabs(p.x) >= kJunctionEdge && std::fabs(p.y) <= kHalfRoad) return true;
    static const std::vector<glm::vec2> junction = {{-kJunctionEdge, -kHalfRoad}, {-kHalfRoad, -kJunctionEdge},
                                                    {kHalfRoad, -kJunctionEdge},  {kJunctionEdge, -kHalfRoad},
                                                    {kJunctionEdge, kHalfRoad},   {-kJunctionEdge, kHalfRoad}};
    return InPolygon(p, junction);
}

struct Turn {
    std::string name;
    float side;  // +1 right (to the east), -1 left (to the west)
    // Where the lane bends round through the junction: a quarter circle from the end of the
    // south lane to the start of the leaving one.
    glm::vec2 Centre() const { return {side * kJunctionEdge, -kJunctionEdge}; }
    float Radius() const { return kJunctionEdge - side * kLaneOffset; }
    std::vector<glm::vec3> Route() const {
        // Lane points as the generator places them: the chain on each road's right-hand lane,
        // ending and starting at the junction's edge.
        const float leaving = side * kLaneOffset * -1.0f;  // z of the leaving lane
        return {{kLaneOffset, 0.0f, -260.0f},          {kLaneOffset, 0.0f, -140.0f},
                {kLaneOffset, 0.0f, -kJunctionEdge},   {side * kJunctionEdge, 0.0f, leaving},
                {side * 110.0f, 0.0f, leaving},        {side * 220.0f, 0.0f, leaving}};
    }
    // How far the car's centre is from its lane's centre line, through the bend as well.
    float LaneError(glm::vec2 p) const {
        const float leaving = -side * kLaneOffset;
        if (p.y < -kJunctionEdge) return std::fabs(p.x - kLaneOffset);
        if (side * p.x > kJunctionEdge) return std::fabs(p.y - leaving);
        return std::fabs(glm::length(p - Centre()) - Radius());
    }
};

TEST(LanePath, FollowsTheLaneRoundAJunctionAndKeepsStraightLanesStraight) {
    for (const Turn& turn : {Turn{"right", 1.0f}, Turn{"left", -1.0f}}) {
        SCOPED_TRACE(turn.name);
        LanePath lane;
        lane.Build(turn.Route());
        ASSERT_FALSE(lane.Empty());
        float worst = 0.0f;
        float chordWorst = 0.0f;
        const glm::vec2 a(kLaneOffset, -kJunctionEdge);
        const glm::vec2 b(turn.side * kJunctionEdge, -turn.side * kLaneOffset);
        for (float s = 0.0f; s <= lane.Length(); s += 0.5f) {
            const glm::vec3 p = lane.PositionAt(s);
            worst = std::max(worst, turn.LaneError({p.x, p.z}));
        }
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) chordWorst = std::max(chordWorst, turn.LaneError(a + (b - a) * t));
        EXPECT_LT(worst, 0.15f);        // on the lane's centre all the way
        EXPECT_GT(chordWorst, 1.5f);    // where the straight line between the points would be
        // A bend as sharp as its circle, nothing on the straights.
        const float mid = lane.Project(glm::vec3(turn.Centre().x, 0.0f, turn.Centre().y) +
                                           glm::vec3(-turn.side * 0.7071f, 0.0f, 0.7071f) * turn.Radius(),
                                       0.0f, lane.Length());
        EXPECT_NEAR(lane.CurvatureAt(mid), 1.0f / turn.Radius(), 0.15f / turn.Radius());
        EXPECT_LT(lane.CurvatureAt(60.0f), 1e-3f);
    }
}

class AutopilotLaneTest : public testing_support::GameFixture {
protected:
    AutopilotLaneTest() {
        LoadEmptyScene();
        DataManager::Instance()->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(layers::Ground);
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<physics::BoxCollider>()->SetSize({1000.0f, 1.0f, 1000.0f});
        auto cars = CarsConfig::Load();
        MakeCarTemplates(*cars, layers::Player);
        controller = GameObject::Create("CarController")->AddComponent<CarController>();
        controller->Init(cars, ColorConfig::Load());
        circuit = GameObject::Create("Route")->AddComponent<WaypointCircuit>();
        autopilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        autopilot->carController = controller;
    }
    ~AutopilotLaneTest() override { vehicle::SteeringInput::Get() = vehicle::SteeringInput{}; }

    void Drive(const Turn& turn) {
        std::vector<GameObject*> points;
        for (const glm::vec3& p : turn.Route()) {
            points.push_back(GameObject::Create("Point"));
            points.back()->GetTransform().SetPosition(p);
        }
        circuit->Init(points, true);
        GameObject* start = GameObject::Create("Start");
        start->GetTransform().SetPosition({kLaneOffset, 0.6f, -250.0f});
        CarView* view = controller->SpawnCar(start->GetTransform(), TypeModeEnum::FreeRide);
        ASSERT_NE(view, nullptr);
        auto* tracker = dynamic_cast<ProgressTracker*>(view->GetProgressTracker());
        ASSERT_NE(tracker, nullptr);
        tracker->Init(circuit);
        Frames(30);  // settle on the springs
        controller->StartEngine();
        const Transform& car = view->GetTransform();
        const glm::vec2 half(0.5f * 1.72f, 0.5f * 3.9f);  // the default car's footprint
        for (int frame = 0; frame < 60 * 40 && turn.side * car.Position().x < 120.0f; ++frame) {
            Frames(1);
            const glm::vec3 p = car.Position();
            const glm::vec3 f = car.Forward();
            const glm::vec2 forward = glm::normalize(glm::vec2(f.x, f.z));
            const glm::vec2 right(forward.y, -forward.x);
            for (float sx : {-1.0f, 1.0f}) {
                for (float sz : {-1.0f, 1.0f}) {
                    const glm::vec2 corner = glm::vec2(p.x, p.z) + right * (sx * half.x) + forward * (sz * half.y);
                    if (!OnRoad(corner)) ++cornersOff;
                }
            }
            laneError = std::max(laneError, turn.LaneError({p.x, p.z}));
            topSpeed = std::max(topSpeed, controller->CurrentCarPhysics()->SpeedKmh());
        }
        end = car.Position();
    }

    CarController* controller = nullptr;
    WaypointCircuit* circuit = nullptr;
    Autopilot* autopilot = nullptr;
    int cornersOff = 0;
    float laneError = 0.0f;
    float topSpeed = 0.0f;
    glm::vec3 end{0.0f};
};

struct LaneCase {
    Turn turn;
    bool imperfect;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.turn.name << (c.imperfect ? " turn, imperfect driver" : " turn, full pace"); }

class AutopilotThroughAJunction : public AutopilotLaneTest, public testing::WithParamInterface<LaneCase> {};

TEST_P(AutopilotThroughAJunction, StaysInItsLaneAndOffThePavement) {
    const LaneCase& c = GetParam();
    if (c.imperfect) autopilot->UseImperfectDriver();
    Drive(c.turn);
    EXPECT_GT(c.turn.side * end.x, 120.0f) << "the car did not get round";
    EXPECT_EQ(cornersOff, 0) << "frames x corners off the road surface";
    // The car's centre within the lane less half the car's width: the whole car in its lane.
    EXPECT_LT(laneError, kLaneHalf - 0.86f);
    EXPECT_GT(topSpeed, c.imperfect ? 85.0f : 65.0f);  // it did build up speed on the way in
}

INSTANTIATE_TEST_SUITE_P(Turns, AutopilotThroughAJunction,
                         testing::Values(LaneCase{{"right", 1.0f}, false}, LaneCase{{"left", -1.0f}, false},
                                         LaneCase{{"right", 1.0f}, true}, LaneCase{{"left", -1.0f}, true}),
                         [](const testing::TestParamInfo<LaneCase>& info) {
                             return info.param.turn.name + (info.param.imperfect ? "Imperfect" : "FullPace");
                         });

}  // namespace
