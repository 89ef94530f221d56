// A car that cannot go on by itself is put back on the road: on its roof or pinned against a
// wall for three seconds, or at once on R; a car that is merely slow, or that may not drive
// (countdown, pause, empty tank), is left where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/car/CarController.h"
#include "game/car/CarFactory.h"
#include "game/car/CarRecovery.h"
#include "game/car/screens/RecoveryFade.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/ZarvicGame.h"
#include "game/core/Layers.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/WaypointCircuit.h"
#include "game/navigation/NavPoint.h"
#include "game/navigation/NavigationController.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

constexpr float kPi = 3.14159265f;

// A flat street of two lanes along Z: the right one at x = 2 runs north (+Z), the left one at
// x = -2 runs south; a real car of the catalogue stands on it, driven by the player's keys.
class CarRecoveryTest : public testing_support::GameFixture {
public:
    CarRecoveryTest() {
        LoadEmptyScene();
        DataManager* dm = DataManager::Instance();
        dm->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(layers::Ground);
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<physics::BoxCollider>()->SetSize({1000.0f, 1.0f, 1000.0f});

        navigation = GameObject::Create("NavigationController")->AddComponent<NavigationController>();
        std::vector<NavPoint*> points;
        const auto lane = [&](float x, float from, float to, float step, std::vector<NavPoint*>& out) {
            for (float z = from; step > 0.0f ? z <= to : z >= to; z += step) {
                GameObject* go = GameObject::Create("NavPoint", &navigation->GetTransform());
                go->GetTransform().SetPosition({x, 0.0f, z});
                out.push_back(go->AddComponent<NavPoint>());
            }
            for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i]->navLinks.emplace_back(out[i + 1]);
            points.insert(points.end(), out.begin(), out.end());
        };
        lane(2.0f, -200.0f, 200.0f, 40.0f, north);
        lane(-2.0f, 200.0f, -200.0f, -40.0f, south);
        navigation->Init(points);

        cars = CarsConfig::Load();
        MakeCarTemplates(*cars, layers::Player);
        controller = GameObject::Create("CarController")->AddComponent<CarController>();
        controller->Init(cars, ColorConfig::Load());
        controller->navigation = navigation;
        controller->groundProbe = [](const glm::vec3& from, float maxDistance) -> std::optional<float> {
            physics::RaycastHitInfo hit;
            if (!physics::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, maxDistance, hit, physics::LayerBit(layers::Ground))) {
                return std::nullopt;
            }
            return hit.distance;
        };
        spawn = GameObject::Create("Start");
        spawn->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        view = controller->SpawnCar(spawn->GetTransform(), TypeModeEnum::Career);
        recovery = view ? view->GetComponent<CarRecovery>() : nullptr;
        recovery->onFade = [this](float darkness) { darkness_.push_back(darkness); };
        controller->StartEngine();
        GameManager::Instance()->SetStateGame(StateGameEnum::Game);
        Frames(60);
    }
    ~CarRecoveryTest() override { Eng().GetInput().ReleaseAll(); }

    Transform& Car() { return view->GetTransform(); }
    physics::Rigidbody& Body() { return *view->GetComponent<physics::Rigidbody>(); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Puts the car down at a pose, standing still.
    void Place(const glm::vec3& position, const glm::quat& rotation) {
        Car().SetPositionAndRotation(position, rotation);
        Body().SetVelocity(glm::vec3(0.0f));
        Body().SetAngularVelocity(glm::vec3(0.0f));
    }
    void PlaceOnItsRoof(const glm::vec3& position) { Place(position, glm::angleAxis(kPi, glm::vec3(0.0f, 0.0f, 1.0f))); }

    // The south lane as the car's route (a sprint along it).
    void RouteAlongTheSouthLane() {
        route = GameObject::Create("Route")->AddComponent<WaypointCircuit>();
        std::vector<GameObject*> objects;
        for (NavPoint* p : south) objects.push_back(&p->GetGameObject());
        route->Init(objects, true);
        dynamic_cast<ProgressTracker*>(view->GetProgressTracker())->Init(route);
    }

    // Back on the road: on a lane, a little above it or settled on it, upright, facing `heading`.
    void ExpectOnTheLane(float laneX, const glm::vec3& heading) {
        const glm::vec3 p = Car().Position();
        EXPECT_NEAR(p.x, laneX, 0.3f);
        EXPECT_GT(p.y, -0.1f);
        EXPECT_LT(p.y, 0.6f);
        EXPECT_GT(Car().Up().y, 0.99f);
        EXPECT_GT(glm::dot(Car().Forward(), heading), 0.99f);
        const glm::vec3 v = Body().Velocity();
        EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 1.0f);  // standing (it may still be dropping the last bit)
    }

    std::shared_ptr<CarsConfig> cars;
    NavigationController* navigation = nullptr;
    std::vector<NavPoint*> north, south;
    CarController* controller = nullptr;
    GameObject* spawn = nullptr;
    CarView* view = nullptr;
    CarRecovery* recovery = nullptr;
    WaypointCircuit* route = nullptr;
    std::vector<float> darkness_;
};

TEST_F(CarRecoveryTest, OnItsRoofForThreeSecondsItIsPutBackFacingItsRoute) {
    ASSERT_NE(recovery, nullptr);
    RouteAlongTheSouthLane();
    PlaceOnItsRoof({5.0f, 1.5f, 30.0f});  // nearer the north lane, but the route is close by
    Seconds(2.5f);
    EXPECT_EQ(recovery->RecoveryCount(), 0);
    EXPECT_LT(Car().Up().y, 0.0f);
    Seconds(1.0f);  // three seconds and the fade
    EXPECT_EQ(recovery->RecoveryCount(), 1);
    ExpectOnTheLane(-2.0f, {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(Car().Position().z, 30.0f, 3.0f);
    Seconds(2.0f);
    ExpectOnTheLane(-2.0f, {0.0f, 0.0f, -1.0f});  // it stays on its wheels
    EXPECT_EQ(recovery->RecoveryCount(), 1);
}

TEST_F(CarRecoveryTest, PinnedAgainstAWallItIsPutBackOnTheNearestLane) {
    ASSERT_NE(recovery, nullptr);
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(layers::Buildings);
    wall->GetTransform().SetPosition({40.0f, 5.0f, 50.0f});
    wall->AddComponent<physics::BoxCollider>()->SetSize({10.0f, 10.0f, 60.0f});
    Place({25.0f, 0.1f, 50.0f}, glm::angleAxis(0.5f * kPi, glm::vec3(0.0f, 1.0f, 0.0f)));  // facing the wall (+X)
    Eng().GetInput().SetKey(engine::Key::Up, true);
    ASSERT_TRUE(RunUntil([&] { return Car().Position().x > 31.0f && view->CarPhysics()->SpeedKmh() < 2.0f; }, 300));
    Seconds(2.5f);
    EXPECT_EQ(recovery->RecoveryCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return recovery->RecoveryCount() == 1; }, 120));
    Eng().GetInput().SetKey(engine::Key::Up, false);
    ExpectOnTheLane(2.0f, {0.0f, 0.0f, 1.0f});  // no route: the lane's own way
    EXPECT_NEAR(Car().Position().z, 50.0f, 3.0f);
}

struct IdleCase {
    std::string name;
    std::function<void(CarRecoveryTest&)> apply;  // before five seconds of waiting
    bool onItsRoof;
    bool crawl = false;  // held at walking pace with the throttle, as a cautious driver would
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class LeftAlone : public CarRecoveryTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(LeftAlone, IsNotRecovered) {
    ASSERT_NE(recovery, nullptr);
    if (GetParam().onItsRoof) PlaceOnItsRoof({2.0f, 1.5f, 0.0f});
    GetParam().apply(*this);
    const glm::vec3 before = Car().Position();
    float slowest = 1e9f;
    for (int frame = 0; frame < 300; ++frame) {
        if (GetParam().crawl) {
            Eng().GetInput().SetKey(engine::Key::Up, view->CarPhysics()->SpeedKmh() < 5.0f);
            if (frame > 90) slowest = std::min(slowest, view->CarPhysics()->SpeedKmh());
        }
        Frames(1);
    }
    EXPECT_EQ(recovery->RecoveryCount(), 0);
    EXPECT_TRUE(darkness_.empty());
    if (GetParam().onItsRoof) {
        EXPECT_LT(Car().Up().y, 0.0f);
        EXPECT_LT(glm::distance(Car().Position(), before), 2.0f);
    }
    if (GetParam().crawl) {
        EXPECT_GT(slowest, 2.0f);
        EXPECT_GT(glm::distance(Car().Position(), before), 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftAlone,
    ::testing::Values(IdleCase{"Standing", [](CarRecoveryTest&) {}, false},
                      IdleCase{"Crawling", [](CarRecoveryTest&) {}, false, true},
                      IdleCase{"InTheCountdown",
                               [](CarRecoveryTest& t) {
                                   GameManager::Instance()->SetStateGame(StateGameEnum::Pause);
                                   t.view->CarPhysics()->SetHandbrakeHold(true);
                               },
                               true},
                      IdleCase{"Paused",
                               [](CarRecoveryTest&) { GameManager::Instance()->SetStateGame(StateGameEnum::Pause); },
                               true},
                      // An empty tank stops the engine: the refill offer comes first.
                      IdleCase{"TankEmpty", [](CarRecoveryTest& t) { t.view->CarPhysics()->KillEngine(); }, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(CarRecoveryTest, RPutsTheCarBackAtOnceBehindAFade) {
    ASSERT_NE(recovery, nullptr);
    RouteAlongTheSouthLane();
    Place({-20.0f, 0.1f, -60.0f}, glm::angleAxis(0.5f * kPi, glm::vec3(0.0f, 1.0f, 0.0f)));  // off the road, upright
    Seconds(1.0f);
    EXPECT_EQ(recovery->RecoveryCount(), 0);

    const glm::vec3 off = Car().Position();
    float darknessWhenMoved = -1.0f;
    PressKey(engine::Key::R);
    RunUntil([&] {
        if (darknessWhenMoved < 0.0f && glm::distance(Car().Position(), off) > 5.0f && !darkness_.empty()) {
            darknessWhenMoved = darkness_.back();
        }
        return !recovery->IsRecovering();
    }, 60);
    EXPECT_EQ(recovery->RecoveryCount(), 1);
    ExpectOnTheLane(-2.0f, {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(Car().Position().z, -60.0f, 3.0f);
    // The screen went black before the car moved and cleared again afterwards, within about
    // 0.4 s in all.
    EXPECT_FLOAT_EQ(darknessWhenMoved, 1.0f);
    ASSERT_FALSE(darkness_.empty());
    EXPECT_FLOAT_EQ(darkness_.back(), 0.0f);
    EXPECT_LE(darkness_.size(), 30u);

    // The gamepad's left shoulder does the same; in a pause neither does anything.
    Place({20.0f, 0.1f, 60.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Seconds(0.5f);
    GameManager::Instance()->SetStateGame(StateGameEnum::Pause);
    PressKey(engine::Key::R);
    Seconds(0.5f);
    EXPECT_EQ(recovery->RecoveryCount(), 1);
    GameManager::Instance()->SetStateGame(StateGameEnum::Game);
    PressPad(engine::GamepadButton::LeftShoulder);
    Seconds(0.5f);
    EXPECT_EQ(recovery->RecoveryCount(), 2);
    ExpectOnTheLane(-2.0f, {0.0f, 0.0f, -1.0f});
}

using CarRecoveryInACity = testing_support::GameFixture;

// The whole location: its road graph, the race screen's fade and the chase camera.
TEST_F(CarRecoveryInACity, ACarOnItsRoofLandsOnALaneBehindTheFade) {
    GameSceneOptions options;
    options.driveLocation = "Location2";
    engine::Random::InitState(20261223);
    RegisterGameScenes(Eng().Scenes(), options);
    Eng().Scenes().LoadScene(0);
    Eng().Scenes().ProcessLoads();
    ZarvicGame* root = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        root = engine::FindObjectOfType<ZarvicGame>();
        return root && root->GetCarController() && root->GetCarController()->CurrentCarView();
    }, 900));
    Frames(60);
    CarView* view = root->GetCarController()->CurrentCarView();
    auto* recovery = view->GetComponent<CarRecovery>();
    auto* fade = engine::FindObjectOfType<RecoveryFade>();
    ASSERT_NE(recovery, nullptr);
    ASSERT_NE(fade, nullptr);
    Transform& car = view->GetTransform();
    const glm::vec3 start = car.Position();
    car.SetPositionAndRotation(start + glm::vec3(3.0f, 1.5f, 0.0f), car.Rotation() * glm::angleAxis(kPi, glm::vec3(0.0f, 0.0f, 1.0f)));

    float darkest = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        darkest = std::max(darkest, fade->Darkness());
        return recovery->RecoveryCount() == 1 && !recovery->IsRecovering();
    }, 300));
    EXPECT_FLOAT_EQ(darkest, 1.0f);
    EXPECT_FLOAT_EQ(fade->Darkness(), 0.0f);
    Frames(60);
    EXPECT_GT(car.Up().y, 0.98f);
    EXPECT_LT(view->CarPhysics()->SpeedKmh(), 2.0f);
    EXPECT_LT(glm::distance(glm::vec2(car.Position().x, car.Position().z), glm::vec2(start.x, start.z)), 6.0f);
    // On a lane, facing the way it runs.
    NavPoint* near = root->GetNavigationController()->GetNearPoint(car.Position());
    ASSERT_NE(near, nullptr);
    ASSERT_FALSE(near->navLinks.empty());
    const glm::vec3 lane = near->navLinks.front()->GetTransform().Position() - near->GetTransform().Position();
    EXPECT_GT(glm::dot(car.Forward(), glm::normalize(glm::vec3(lane.x, 0.0f, lane.z))), 0.7f);
}

}  // namespace
