/*
 * Drives FuelCarSystem and NosCarSystem with a fake car, whose pedals, nitro and engine the tests
 * set by hand, and steps time with Frames. Each frame in the Game state burns fuel and reports the
 * new value to the listeners; pausing stops both. The tests follow the fuel from the burn rate to
 * the empty tank, the stopped engine, the delayed refill offer and the profile record.
 */
#include <gtest/gtest.h>

#include "game/car/FuelNosSystems.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "tests/support/FakeCarPhysics.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Keeps every reported value in order, so the size of a list is also the number of calls.
struct FuelSpy : IFuelListener, INosListener {
    std::vector<float> fuel, nos;
    void OnFuelChange(float f) override { fuel.push_back(f); }
    void OnNosChange(float n) override { nos.push_back(n); }
};

class FuelNosTest : public testing_support::GameFixture {
protected:
    FuelNosTest() {
        LoadEmptyScene();
        gm = GameManager::Instance();
        gm->SetGameMode(TypeModeEnum::FreeRide);
        gm->SetStateGame(StateGameEnum::Game);
        car.StartEngine();
        fuel = GameObject::Create("car")->AddComponent<FuelCarSystem>();
        // Counts the offers instead of showing one, so the tank stays empty until a test calls
        // RepairFuel itself.
        fuel->showRefillOffer = [this](FuelCarSystem&) { ++offers; };
        Frames(1);
    }
    GameManager* gm = nullptr;
    testing_support::FakeCarPhysics car;
    FuelCarSystem* fuel = nullptr;
    int offers = 0;
};

TEST_F(FuelNosTest, BurnFollowsThePedalsAndStopsWhilePaused) {
    fuel->Init(1.0f, 10.0f, &car);  // 0.0001 of a tank per frame at full input
    FuelSpy spy;
    fuel->AddFuelListener(&spy);
    // Adding the same listener again must not double its calls: three cases of ten frames give 30
    // reports, not 60.
    fuel->AddFuelListener(&spy);
    struct Case {
        float throttle, brake, perFrame;
    };
    // Half brake burns half as much as full throttle, and with no pedal pressed a twentieth is
    // still burnt. Over ten frames that is 0.001, 0.0005 and 0.00005 of a tank.
    for (const Case c : {Case{1.0f, 0.0f, 1e-4f}, Case{0.0f, 0.5f, 0.5e-4f}, Case{0.0f, 0.0f, 0.05e-4f}}) {
        car.throttle = c.throttle;
        car.brake = c.brake;
        const float before = fuel->FuelValue();
        Frames(10);
        EXPECT_NEAR(before - fuel->FuelValue(), 10 * c.perFrame, 1e-6) << c.throttle << " " << c.brake;
    }
    const std::size_t calls = spy.fuel.size();
    EXPECT_EQ(calls, 30u);
    gm->SetStateGame(StateGameEnum::Pause);
    const float frozen = fuel->FuelValue();
    Frames(10);
    EXPECT_EQ(fuel->FuelValue(), frozen);
    EXPECT_EQ(spy.fuel.size(), calls);
    gm->SetStateGame(StateGameEnum::Game);
    Frames(1);
    EXPECT_LT(fuel->FuelValue(), frozen);
}

TEST_F(FuelNosTest, AnAlmostEmptyTankStopsTheEngineAndOffersOneRefill) {
    // Even full input burns only 0.0001 in a frame, which would leave 0.0004. The 0 expected after
    // one frame shows that such a small rest counts as empty.
    fuel->Init(0.0005f, 10.0f, &car);
    Frames(1);
    EXPECT_EQ(fuel->FuelValue(), 0.0f);
    EXPECT_FALSE(car.IsEngineRunning());
    Frames(80);
    EXPECT_EQ(offers, 0);  // 1.5 s have not passed yet
    Frames(50);
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(fuel->CanCheckFuel());
    car.StartEngine();  // another empty event before a refill: no second offer
    Frames(100);
    EXPECT_EQ(offers, 1);
    // The refill fills the tank, starts the engine and allows the fuel check again, which had
    // stayed off since the offer.
    fuel->RepairFuel();
    EXPECT_EQ(fuel->FuelValue(), 1.0f);
    EXPECT_TRUE(car.IsEngineRunning());
    EXPECT_TRUE(fuel->CanCheckFuel());
}

TEST_F(FuelNosTest, CareerModeOffersNoRefillAndAnUninitialisedSystemNeverBurns) {
    gm->SetGameMode(TypeModeEnum::Career);
    fuel->Init(0.0005f, 10.0f, &car);
    Frames(120);
    EXPECT_EQ(offers, 0);
    // This system never gets Init and so has no car; its value has to stay at the full 1.0 while
    // frames run.
    auto* idle = GameObject::Create("career car")->AddComponent<FuelCarSystem>();
    Frames(10);
    EXPECT_EQ(idle->FuelValue(), 1.0f);
}

TEST_F(FuelNosTest, BurnIsWrittenToTheProfileCarRecord) {
    DataManager* dm = DataManager::Instance();
    dm->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
    Frames(1);
    dm->GetCarData(TypeCarEnum::Car1);
    fuel->Init(0.5f, 10.0f, &car);
    // Five frames at full throttle take about 0.0005 from the half tank. The record must hold the
    // same value as the system, and the profile must be marked as changed.
    car.throttle = 1.0f;
    Frames(5);
    EXPECT_FLOAT_EQ(dm->CarData()->Fuel, fuel->FuelValue());
    EXPECT_TRUE(dm->IsDirty());
}

TEST_F(FuelNosTest, NitroIsReportedOnlyWhileDriving) {
    auto* nos = GameObject::Create("n")->AddComponent<NosCarSystem>();
    car.nitro = 40.0f;
    nos->Init(&car);
    FuelSpy spy;
    nos->AddFuelListener(&spy);
    // The nitro is reported each frame even though it stays at 40, hence two values after two
    // frames and no more once paused.
    Frames(2);
    ASSERT_EQ(spy.nos.size(), 2u);
    EXPECT_EQ(spy.nos.back(), 40.0f);
    EXPECT_EQ(nos->NosValue(), 40.0f);
    gm->SetStateGame(StateGameEnum::Pause);
    Frames(2);
    EXPECT_EQ(spy.nos.size(), 2u);
}

}  // namespace
