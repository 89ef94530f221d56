/*
 * Checks that the nitro and fuel gauges follow the car's systems. Each test creates a system on a
 * game object, binds it to a fake car and hands it to a viewer that writes into a real image or
 * slider. The fixture sets free ride, a running game and a started engine first. The viewers are
 * plain local objects, so the tests call their update and OnDestroy by hand.
 */
#include <gtest/gtest.h>

#include "game/car/FuelNosViewers.h"
#include "game/core/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widgets.h"
#include "tests/support/FakeCarPhysics.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class GaugesTest : public testing_support::GameFixture {
protected:
    GaugesTest() {
        LoadEmptyScene();
        GameManager::Instance()->SetGameMode(TypeModeEnum::FreeRide);
        GameManager::Instance()->SetStateGame(StateGameEnum::Game);
        canvas = ui::CreateUiObject("Canvas");
        car.StartEngine();
        Frames(1);
    }
    GameObject* canvas = nullptr;
    testing_support::FakeCarPhysics car;
};

TEST_F(GaugesTest, NitroGaugeShowsTheReserveFromTheStart) {
    auto* nos = GameObject::Create("nos")->AddComponent<NosCarSystem>();
    car.nitro = 40.0f;
    nos->Init(&car);
    NosViewer viewer;
    viewer._nosIconImage = ui::CreateImage(canvas->GetTransform(), "Nos");
    viewer.Init(nos);
    // The first value is set at once by Init, with no easing: 40 out of 100 gives 0.4.
    EXPECT_FLOAT_EQ(viewer._nosIconImage->FillAmount(), 0.4f);
    car.nitro = 100.0f;
    // Later changes are eased in, so the gauge gets 200 updates to come within 0.001 of full.
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        viewer.UpdateNos();
    }
    EXPECT_NEAR(viewer._nosIconImage->FillAmount(), 1.0f, 1e-3);
    viewer.OnDestroy();
}

TEST_F(GaugesTest, EmptyTankBlinksUntilARefill) {
    auto* fuel = GameObject::Create("fuel")->AddComponent<FuelCarSystem>();
    fuel->Init(0.0005f, 10.0f, &car);
    FuelViewer viewer;
    viewer._fuelSlider = ui::CreateSlider(canvas->GetTransform(), "Fuel");
    ui::Image* warning = ui::CreateImage(canvas->GetTransform(), "Empty");
    viewer._fuelEmptyImage = warning;
    viewer.Init(fuel);
    Frames(1);  // the tank runs dry
    EXPECT_EQ(glm::vec3(warning->GetColor()), glm::vec3(1, 0, 0));
    EXPECT_GT(warning->GetColor().a, 0.9f);
    // The lowest alpha over 40 frames is kept, so the check doesn't depend on the phase of the
    // blink.
    float lowest = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lowest = std::min(lowest, warning->GetColor().a);
    }
    EXPECT_LT(lowest, 0.5f);  // blinking
    fuel->RepairFuel();
    EXPECT_EQ(warning->GetColor(), glm::vec4(1, 0, 0, 0));
    // One reading of zero could be a moment of the blink; ten more frames show that nothing writes
    // the alpha any more.
    Frames(10);
    EXPECT_EQ(warning->GetColor().a, 0.0f);  // the blink stopped
    for (int i = 0; i < 150; ++i) viewer.UpdateFuel();
    EXPECT_NEAR(viewer._fuelSlider->Value(), 1.0f, 1e-3);
    viewer.OnDestroy();
}

}  // namespace
