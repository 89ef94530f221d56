/*
 * Runs a CityController in an empty scene with hand-made points and pickup templates, and checks
 * how pickups are placed, taken, paid for and replaced. A test first fills the point lists and
 * limits, then calls Init, and then calls the pickups' trigger methods directly instead of letting
 * a car drive into them. What follows is read from the points' IsUse flags, the profile's money,
 * the popup counter and the log. A frame is run before checking that an object is gone, and Ref
 * handles are used for that, since they turn false once their object is destroyed.
 */
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestCar.h"

using namespace game;

namespace {

// Sets up what the tests share: free ride mode, an initialised profile, a catalogue with one car
// and a city with four pickup templates. The constructor doesn't call city->Init, because each
// test must assign its own points before that call.
class CityControllerTest : public testing_support::GameFixture {
protected:
    CityControllerTest() {
        LoadEmptyScene();
        gm = GameManager::Instance();
        gm->SetGameMode(TypeModeEnum::FreeRide);
        dm = DataManager::Instance();
        dm->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
        cars = std::make_shared<CarsConfig>();
        // The 1.5 is the multiplier behind the coin payment expected below, where 15 becomes 22.
        cars->_informationCars.push_back({testing_support::MakeTestCarParameters(1.5f)});
        carController = GameObject::Create("CarController")->AddComponent<CarController>();
        carController->Init(cars, ColorConfig::Load());
        city = GameObject::Create("City")->AddComponent<CityController>();
        city->carController = carController;
        city->_coinTemplate = Pickup<CoinObject>("Coin", true);
        city->_parkingTemplate = Pickup<ParkingObject>("Parking", true);
        city->_nosTemplate = Pickup<NosObject>("Nos", false);
        city->_stationRepairTemplate = Pickup<StationRepairObject>("Station", true);
        // Stands in for the real popup: it counts the requests and keeps the repair callback
        // without running it, so no refuelling happens in these tests.
        city->showStationFuelPopup = [this](std::function<void()> repair) {
            ++stationPopups;
            lastRepair = std::move(repair);
        };
        Frames(1);
    }

    // Builds a template whose root carries a T, with a "Zone" child when marker is true. Each
    // pickup type can go through the same helper, whether or not it has a zone.
    template <class T>
    static engine::TemplatePtr Pickup(const std::string& name, bool marker) {
        return std::make_shared<engine::Template>(name, [marker](GameObject& root) {
            auto* p = root.AddComponent<T>();
            // The check is made at compile time: for a T without _zoneTransform the branch is
            // dropped, so marker has no effect there instead of breaking the build.
            if constexpr (requires { p->_zoneTransform; }) {
                if (marker) p->_zoneTransform = GameObject::Create("Zone", &root.GetTransform());
            }
        });
    }

    // Points along a line, `spacing` apart.
    std::vector<Ref<GameObject>> Points(const std::string& name, int n, float spacing, float z = 0.0f) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) {
            GameObject* p = GameObject::Create(name + std::to_string(i));
            // The points start at x = 0, so three points 500 apart stand at 0, 500 and 1000.
            // Spacing matters because a point too near the car is not refilled.
            p->GetTransform().SetPosition({i * spacing, 0.0f, z});
            out.emplace_back(p);
        }
        return out;
    }

    // Places the player's car through the car controller, at a new spawn object. It passes the
    // game mode current at the time of the call, so a test that changes the mode has to do so
    // first.
    CarView* SpawnCarAt(glm::vec3 where) {
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->GetTransform().SetPosition(where);
        return carController->SpawnCar(spawn->GetTransform(), gm->TypeMode());
    }

    GameManager* gm = nullptr;
    DataManager* dm = nullptr;
    std::shared_ptr<CarsConfig> cars;
    CarController* carController = nullptr;
    CityController* city = nullptr;
    int stationPopups = 0;
    std::function<void()> lastRepair;
};

// Counts the points flagged as used. It doesn't look at ObjectTransform, so tests that care
// whether the pickup still exists check that separately.
int Live(const std::vector<PointObj>& points) {
    int n = 0;
    for (const auto& p : points) n += p.IsUse ? 1 : 0;
    return n;
}

TEST_F(CityControllerTest, FillsEveryPointAndReplacesOnlyFarFromTheCar) {
    city->_coinsPointTransforms = Points("c", 10, 20.0f);
    city->Init(LocationInformation{});
    EXPECT_EQ(Live(city->CoinObjects()), 10);
    // The car comes after Init, so the first filling happens with no car in the city. It stands on
    // point 0, whose coin is then taken; the points at 160 and 180 are farther than 150 but still
    // hold their coins, so nowhere is left for a new one.
    CarView* car = SpawnCarAt({0, 0, 0});
    auto* coin = city->CoinObjects()[0].ObjectTransform->GetComponent<CoinObject>();
    coin->OnTriggerEnter(*car);
    Frames(1);
    EXPECT_EQ(Live(city->CoinObjects()), 9);  // the free point lies within 150 of the car
    EXPECT_FALSE(city->CoinObjects()[0].ObjectTransform);  // the coin was destroyed
}

// A pickup that no point holds (placed under the city by hand, say) goes alone: the search for
// its point must not climb to the city and destroy it.
TEST_F(CityControllerTest, APickupWithoutAPointIsTheOnlyThingDestroyed) {
    city->_coinsPointTransforms = Points("c", 3, 500.0f);
    city->Init(LocationInformation{});
    GameObject* stray = engine::Instantiate(*city->_coinTemplate, &city->GetTransform());
    auto* coin = stray->GetComponent<CoinObject>();
    // The handles are taken before GetMoney, because the raw pointers can't tell afterwards
    // whether their objects were destroyed.
    const Ref<GameObject> strayRef(stray);
    const Ref<CityController> cityRef(city);
    const int live = Live(city->CoinObjects());
    city->GetMoney(*coin, 10);
    Frames(1);
    EXPECT_EQ(LogCount("Error index"), 1);
    EXPECT_FALSE(strayRef);
    ASSERT_TRUE(cityRef);
    EXPECT_EQ(Live(city->CoinObjects()), live);
    // A point still marked as used must still have its object; a search that removed the wrong
    // pickup would leave a used point with an empty reference.
    for (const auto& p : city->CoinObjects()) EXPECT_TRUE(!p.IsUse || p.ObjectTransform);
}

TEST_F(CityControllerTest, ASingleFreePointNeverGetsAPickup) {
    city->_nosPointTransforms = Points("n", 1, 500.0f);
    city->Init(LocationInformation{});
    EXPECT_EQ(Live(city->NosObjects()), 0);
}

// The value is 15 and the multiplier 1.5, so the coin is worth 22.5 and pays 22. The points are
// 500 apart and the car is 1000 from the nearest, so distance can't keep a replacement away.
TEST_F(CityControllerTest, CoinsPayTheirValueTimesTheCarMultiplierRoundedDown) {
    city->_coinsPointTransforms = Points("c", 4, 500.0f);
    city->_maxCoinInCity = 2;
    city->Init(LocationInformation{});
    CarView* car = SpawnCarAt({-1000, 0, 0});
    const int before = dm->Money();
    PointObj* taken = nullptr;
    for (const auto& p : city->CoinObjects()) {
        if (p.IsUse) taken = const_cast<PointObj*>(&p);
    }
    auto* coin = taken->ObjectTransform->GetComponent<CoinObject>();
    // All three entries are equal, so the expected payment doesn't depend on which one the coin
    // uses.
    coin->_addMoneyList = {15, 15, 15};
    coin->Init([this](CoinObject& c, int m) { city->GetMoney(c, m); });
    int finished = 0;
    coin->InitFinish([&] { ++finished; });
    GameObject* stranger = GameObject::Create("Stranger");
    auto* strangerCollider = stranger->AddComponent<testing_support::FakeCarComponent>();
    coin->OnTriggerEnter(*strangerCollider);  // not the player: nothing
    EXPECT_EQ(dm->Money(), before);
    coin->OnTriggerEnter(*car);
    EXPECT_EQ(dm->Money(), before + 22);
    EXPECT_EQ(finished, 1);
    Frames(1);
    EXPECT_EQ(Live(city->CoinObjects()), 2);  // replaced at another far point
}

// At speed 0.5 entering the zone leaves the spot in place; at 0.2 staying in it takes the spot.
// The limit therefore lies between the two, and a car that slows down inside the zone needn't
// enter again.
TEST_F(CityControllerTest, ParkingNeedsTheCarToStop) {
    city->_parkingPointTransforms = Points("p", 3, 500.0f);
    city->_maxParkingInCity = 1;
    city->Init(LocationInformation{});
    CarView* car = SpawnCarAt({-1000, 0, 0});
    auto* fake = testing_support::FakeOf(car);
    ParkingObject* spot = nullptr;
    for (const auto& p : city->ParkingObjects()) {
        if (p.IsUse) spot = p.ObjectTransform->GetComponent<ParkingObject>();
    }
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->GetComponent<ParkingObject>()->IsCanGet());
    fake->speed = 0.5f;
    spot->OnTriggerEnter(*car);
    EXPECT_TRUE(Ref<ParkingObject>(spot));
    Frames(1);
    EXPECT_EQ(Live(city->ParkingObjects()), 1);
    // Taken while the spot is still alive; after the next frame it shows that this very object
    // went, although the count of used spots is still 1.
    Ref<ParkingObject> ref(spot);
    fake->speed = 0.2f;
    spot->OnTriggerStay(*car);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Live(city->ParkingObjects()), 1);  // a new spot elsewhere
}

// One stop gives one popup however often OnTriggerStay runs, and leaving the zone arms the station
// again. In free ride the count goes 1, then 2 after exit and re-entry. In career the station
// starts unarmed with its zone hidden, so the count is 0 until the exit arms it, then 1.
TEST_F(CityControllerTest, StationsShowTheFuelPopupOncePerStop) {
    for (const auto mode : {TypeModeEnum::FreeRide, TypeModeEnum::Career}) {
        gm->SetGameMode(mode);
        city->_fuelZone = Points(mode == TypeModeEnum::FreeRide ? "free" : "career", 1, 10.0f, 300.0f);
        city->Init(LocationInformation{});
        CarView* car = SpawnCarAt({-1000, 0, 0});
        auto* station = city->_fuelZone[0]->GetComponentInChildren<StationRepairObject>();
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->IsCanGet(), mode == TypeModeEnum::FreeRide);
        EXPECT_EQ(station->_zoneTransform->ActiveSelf(), mode == TypeModeEnum::FreeRide);
        stationPopups = 0;
        testing_support::FakeOf(car)->speed = 0.0f;
        station->OnTriggerStay(*car);
        station->OnTriggerStay(*car);
        EXPECT_EQ(stationPopups, mode == TypeModeEnum::FreeRide ? 1 : 0);
        station->OnTriggerExit(*car);
        EXPECT_TRUE(station->IsCanGet());
        station->OnTriggerEnter(*car);
        EXPECT_EQ(stationPopups, mode == TypeModeEnum::FreeRide ? 2 : 1);
    }
}

// With the tank at 0.3 the first end point is a station. The second call, with the fuel still as
// low, must give a coin instead, so the player isn't sent from station to station.
TEST_F(CityControllerTest, ALowTankLeadsToAStationButNeverTwiceInARow) {
    city->_coinsPointTransforms = Points("c", 6, 100.0f);
    city->_fuelZone = Points("f", 2, 50.0f, 900.0f);
    city->Init(LocationInformation{});
    dm->GetCarData(TypeCarEnum::Car1)->Fuel = 0.3f;
    GameObject* start = GameObject::Create("start");
    GameObject* first = city->GetEndPoint(start->GetTransform());
    GameObject* second = city->GetEndPoint(start->GetTransform());
    EXPECT_NE(std::find(city->_fuelZone.begin(), city->_fuelZone.end(), Ref<GameObject>(first)), city->_fuelZone.end());
    EXPECT_EQ(std::find(city->_fuelZone.begin(), city->_fuelZone.end(), Ref<GameObject>(second)), city->_fuelZone.end());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetComponent<CoinObject>(), nullptr);
    EXPECT_GE(LogContaining("Counter ="), 1);
}

}  // namespace
