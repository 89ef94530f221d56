// The garage's choice of car: owned cars become the selected car and the current car of the
// game state manager, which the location's car controller then places.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/car/CarController.h"
#include "game/car/CarFactory.h"
#include "game/car/GarageController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Layers.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Gives each test a loaded default profile and a garage that is not yet initialised, so that a
// test can change the profile before Init reads the selected car.
class GarageTest : public testing_support::GameFixture {
protected:
    GarageTest() {
        LoadEmptyScene();
        profile = GameObject::Create("profile")->AddComponent<DataManager>();
        profile->Init("MainProfile", false, DefaultProfile::Load(), "EN");
        Frames(1);
        garage = GameObject::Create("Garage")->AddComponent<GarageController>();
        // Records every choice the garage reports, including the one made by Init, which is why
        // the first test expects three entries after only two ChooseCar calls.
        garage->OnChooseCarAction = [this](TypeCarEnum car, bool locked) { shown.emplace_back(car, locked); };
    }
    // Gives the value -1 while no car parameters are set, so a missing current car shows as a
    // failed comparison instead of a null dereference.
    TypeCarEnum CurrentCar() const {
        const auto& p = GameManager::Instance()->CurrentCarParameters();
        return p ? p->TypeCar() : static_cast<TypeCarEnum>(-1);
    }

    DataManager* profile = nullptr;
    GarageController* garage = nullptr;
    std::vector<std::pair<TypeCarEnum, bool>> shown;
};

TEST_F(GarageTest, OwnedCarsBecomeTheCurrentCarAndLockedOnesChangeNothing) {
    garage->Init(CarsConfig::Load());
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car1);
    EXPECT_FALSE(garage->IsLockCar());
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car1);

    // A locked car is still shown and reported with true, but the profile's selection and the
    // current car stay at Car1, so looking at a car doesn't select it.
    garage->ChooseCar(TypeCarEnum::Car3);  // for sale
    EXPECT_TRUE(garage->IsLockCar());
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car1);
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car1);

    // Unlocking alone adds no entry to shown; the car becomes the selected and current one through
    // the ChooseCar call after it.
    profile->UnlockCar(TypeCarEnum::Car2, TypeColorEnum::Color2, true);
    garage->ChooseCar(TypeCarEnum::Car2);
    EXPECT_FALSE(garage->IsLockCar());
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car2);
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car2);
    EXPECT_EQ(shown, (std::vector<std::pair<TypeCarEnum, bool>>{
                         {TypeCarEnum::Car1, false}, {TypeCarEnum::Car3, true}, {TypeCarEnum::Car2, false}}));
}

TEST_F(GarageTest, TheMenusChoiceFindsTheCarTemplatesOfTheLocation) {
    profile->UnlockCar(TypeCarEnum::Car4, TypeColorEnum::Color1, true);
    // Has to come before garage->Init, which takes the profile's current car and passes it on to
    // the game manager.
    profile->SetCurrentCar(TypeCarEnum::Car4, true);
    garage->Init(CarsConfig::Load());

    // The location scene makes its own catalogue and the car templates from it.
    const auto locationCars = CarsConfig::Load();
    // The templates are made from the location's catalogue, a different object from the one given
    // to the garage. The current car was set from the garage's catalogue, so CarController::Init
    // has to bring it in line with this one.
    MakeCarTemplates(*locationCars, layers::Player);
    auto* cars = GameObject::Create("Cars")->AddComponent<CarController>();
    cars->Init(locationCars, ColorConfig::Load());
    const auto& current = GameManager::Instance()->CurrentCarParameters();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->TypeCar(), TypeCarEnum::Car4);
    // Matching the car type is not enough: the current parameters must lead to the template held
    // by the location's own entry for Car4.
    EXPECT_EQ(current->CarTemplate(), locationCars->Find(TypeCarEnum::Car4)->CarTemplate());
}

}  // namespace
