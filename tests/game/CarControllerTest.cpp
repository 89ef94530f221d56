/*
 * Spawns a car through the real CarController, but from a one-car catalogue built in code and with
 * fake physics, so the tests can read the flags the controller sets without simulating a drive.
 * The fixture first sets up the profile and its colour, then the configs, and only then calls Init
 * on the controller. The car itself is assembled by the template's callback, which reads withIcon
 * when it runs, so a test can change the flag before a spawn. The rev needle test needs no car and
 * calls a static function.
 */
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/FakeCarPhysics.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Joins the fake to Component so that AddComponent can create it on the car, and the tests can
// cast the view's physics back to it.
class FakeCarComponent : public Component, public testing_support::FakeCarPhysics {};

class CarControllerTest : public testing_support::GameFixture {
protected:
    CarControllerTest() {
        LoadEmptyScene();
        DataManager* dm = DataManager::Instance();
        dm->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
        // A colour is picked before any spawn, so the paint test has a known one to look for.
        dm->ChooseColor(TypeColorEnum::Color2, false);
        cars = std::make_shared<CarsConfig>();
        auto p = std::make_shared<CarMainParameters>();
        p->_consumptionFuel = 10.0f;
        // The callback captures the fixture by pointer, so the template must not be used once the
        // fixture is gone.
        p->_carTemplate = std::make_shared<engine::Template>("TestCar", [this](GameObject& root) {
            auto* physics = root.AddComponent<FakeCarComponent>();
            auto* view = root.AddComponent<CarView>();
            view->_carPhysics = physics;
            auto* body = GameObject::Create("Body", &root.GetTransform())->AddComponent<render::MeshRenderer>();
            auto* model = root.AddComponent<ModelCar>();
            // The paint test reads its colour from this list, so the body's renderer has to be in
            // it.
            model->_colorMeshList.emplace_back(body);
            view->_modelCar = model;
            view->_fuelCarSystem = root.AddComponent<FuelCarSystem>();
            view->_nosCarSystem = root.AddComponent<NosCarSystem>();
            if (withIcon) {
                GameObject* icon = GameObject::Create("Icon", &root.GetTransform());
                icon->GetTransform().SetLocalPosition({0, 2, 0});
                // Starts hidden, so that finding it active after the spawn shows that the
                // controller switched it on.
                icon->SetActive(false);
                view->_iconMapTransform = icon;
            }
        });
        cars->_informationCars.push_back({p});
        colors = ColorConfig::Load();
        controller = GameObject::Create("CarController")->AddComponent<CarController>();
        controller->Init(cars, colors);
        spawn = GameObject::Create("Start");
        spawn->GetTransform().SetPosition({10, 0, 20});
        spawn->GetTransform().SetEulerAngles({0, 90, 0});
    }
    std::shared_ptr<CarsConfig> cars;
    std::shared_ptr<ColorConfig> colors;
    CarController* controller = nullptr;
    GameObject* spawn = nullptr;
    bool withIcon = true;
};

// The fixture has already called Init. Comparing pointers checks that the current parameters are
// the catalogue's own record, not a copy.
TEST_F(CarControllerTest, InitTakesTheSelectedCarWhenNoneIsChosenYet) {
    EXPECT_EQ(GameManager::Instance()->CurrentCarParameters(), cars->Find(TypeCarEnum::Car1));
}

TEST_F(CarControllerTest, SpawnPlacesPaintsAndHoldsTheCar) {
    float probedFrom = -1.0f;
    // The probe answers with a distance downwards, not a height: asked from y = 102 it returns
    // 101.5, which puts the ground at 0.5. The 102 is 100 above the icon, itself 2 above a spawn
    // point at y = 0.
    controller->groundProbe = [&](const glm::vec3& from, float) -> std::optional<float> {
        probedFrom = from.y;
        return from.y - 0.5f;  // ground at 0.5 below... the icon comes to rest on y = 0.5
    };
    CarView* view = controller->SpawnCar(spawn->GetTransform(), TypeModeEnum::FreeRide);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(controller->CurrentCarView(), view);
    EXPECT_FLOAT_EQ(probedFrom, 102.0f);
    EXPECT_NEAR(view->IconMapTransform()->Position().y, 0.5f, 1e-4);
    EXPECT_NEAR(view->GetTransform().Position().x, 10.0f, 1e-4);
    EXPECT_TRUE(view->IconMapTransform()->GetGameObject().ActiveSelf());
    const auto painted = view->GetModelCar()->_colorMeshList[0]->material.Color();
    EXPECT_EQ(painted, colors->Find(TypeColorEnum::Color2)->Color());
    auto* physics = dynamic_cast<FakeCarComponent*>(view->CarPhysics());
    EXPECT_TRUE(physics->IsEngineRunning());
    // After the spawn the engine already runs and the handbrake alone holds the car; StartEngine
    // is what lets it go.
    EXPECT_TRUE(physics->HandbrakeHold());
    EXPECT_TRUE(view->GetFuelCarSystem()->IsInitialised());
    controller->StartEngine();
    EXPECT_FALSE(physics->HandbrakeHold());
    GameManager::Instance()->SetStateGame(StateGameEnum::Pause);
    EXPECT_FALSE(physics->CanControl());
    GameManager::Instance()->SetStateGame(StateGameEnum::Game);
    EXPECT_TRUE(physics->CanControl());
}

TEST_F(CarControllerTest, WithoutIconOrGroundTheCarLandsExactlyAtTheSpawnPoint) {
    for (const bool icon : {false, true}) {
        // Set before SpawnCar, since the template reads it while building the car. The second
        // round has an icon but a probe that finds no ground, and the position must still match
        // exactly.
        withIcon = icon;
        controller->groundProbe = [](const glm::vec3&, float) -> std::optional<float> { return std::nullopt; };
        CarView* view = controller->SpawnCar(spawn->GetTransform(), TypeModeEnum::Career);
        EXPECT_EQ(view->GetTransform().Position(), glm::vec3(10, 0, 20)) << icon;
        EXPECT_FALSE(view->GetFuelCarSystem()->IsInitialised());  // no fuel in career
    }
}

TEST_F(CarControllerTest, RevNeedleIsLinearNearIdleThenCompressed) {
    EXPECT_NEAR(CarView::RpmFraction(800.0f, 800.0f, 7000.0f), 800.0f / 7000.0f, 1e-6);
    // Half of the maximum revs already puts the needle at 0.5^0.2, about 0.87 of the dial, while
    // at idle it is plain 800 / 7000, about 0.11. Above the maximum it stops at 1.
    EXPECT_NEAR(CarView::RpmFraction(3500.0f, 800.0f, 7000.0f), std::pow(0.5f, 0.2f), 1e-6);
    EXPECT_NEAR(std::pow(0.5f, 0.2f), 0.87f, 0.01f);
    EXPECT_EQ(CarView::RpmFraction(9000.0f, 800.0f, 7000.0f), 1.0f);
}

}  // namespace
