// Buying and painting a car in the garage, then driving it: through input events only, once
// with the mouse and once with the keyboard alone. Nothing of the game is called directly
// after the purse is filled.
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/car/CarView.h"
#include "game/car/screens/ColorButton.h"
#include "game/car/screens/ScreenCars.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/ScreenLobbyFreeRide.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Takes a player from the main menu through the garage into a running free ride, then checks the
// purchase in the city, in memory and in the saved profile. Boot brings up the menu and fills the
// purse; a test then spends from it and ends in ExpectTheCityDrives with the colour and the money
// it expects. Screens are found through the GUIController, which exists only once the menu is up.
// The frames stepped between inputs let a screen or the focus settle before the next press.
class GarageFlowTest : public testing_support::GameFixture {
protected:
    void Boot() {
        GameSceneOptions options;
        options.demo = true;  // the autopilot drives in the city
        // Seeded before the scenes are registered and loaded, so that both tests start from the
        // same random sequence.
        engine::Random::InitState(20261226);
        RegisterGameScenes(Eng().Scenes(), options);
        Eng().Scenes().LoadScene(0);
        Eng().Scenes().ProcessLoads();
        ASSERT_TRUE(RunUntil([] {
            auto* m = engine::FindObjectOfType<MainMenuGame>();
            // The condition is polled from the first frames on, so IsAwake is asked before
            // Instance is used.
            if (!m || m->StartCount() != 1 || !GUIController::IsAwake()) return false;
            auto* bottom = GUIController::Instance()->FoundScreen<ScreenBottom>();
            return bottom && bottom->IsShowed();
        }, 900));
        // The bar reports itself as shown while it is still sliding in, so the first input waits a
        // little longer.
        Frames(30);
        // Sets an exact amount whatever the new profile starts with, so the sums at the end hold:
        // 2000 for the car and 800 or 500 for the paint.
        DataManager::Instance()->SetMoney(3000);
    }
    template <class T>
    T* Screen() {
        // Null while the GUI isn't awake, as during a scene change.
        return GUIController::IsAwake() ? GUIController::Instance()->FoundScreen<T>() : nullptr;
    }
    Mission* Current() {
        auto* root = engine::FindObjectOfType<ZarvicGame>();
        // Null until the city root, its mission controller and a mission all exist, which lets the
        // wait for the race poll it while the scene is still loading.
        return root && root->GetMissionController() ? root->GetMissionController()->CurrentMission() : nullptr;
    }
    ColorButton* Color(TypeColorEnum color) {
        // Skips inactive buttons before reading their colour data, so the result is a button the
        // player could really press. Call it only while ScreenCars can be found.
        for (const auto& b : Screen<ScreenCars>()->_colorButtons) {
            if (b && b->GetGameObject().ActiveInHierarchy() && b->CurColorCarData()->ColorType() == color) return b.Get();
        }
        return nullptr;
    }
    // The city's car is the one bought, in the colour bought, and the purse shows both prices.
    void ExpectTheCityDrives(TypeColorEnum color, int moneyLeft) {
        ASSERT_TRUE(RunUntil([&] { return Current() && Current()->RaceStarted(); }, 900));
        EXPECT_EQ(GameManager::Instance()->TypeMode(), TypeModeEnum::FreeRide);
        EXPECT_EQ(GameManager::Instance()->CurrentTypeLocation(), TypeLocationEnum::Location1);
        auto* city = engine::FindObjectOfType<ZarvicGame>();
        CarView* car = city->GetCarController()->CurrentCarView();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->GetGameObject().Name(), "Car2(Clone)");
        EXPECT_EQ(GameManager::Instance()->CurrentCarParameters()->TypeCar(), TypeCarEnum::Car2);
        // The first mesh in the list stands for the whole body; the comparison with the catalogue
        // colour is exact.
        const glm::vec4 paint = car->GetModelCar()->_colorMeshList.front()->material.Color();
        EXPECT_EQ(paint, ColorConfig::Load()->Find(color)->Color());
        DataManager* profile = DataManager::Instance();
        EXPECT_EQ(profile->Money(), moneyLeft);
        EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car2);
        // Saves are deferred, so the pending one is written out before Load; otherwise the file
        // could still hold the profile from before the purchase.
        profile->FlushWrites();
        profile->Load();  // what the file holds
        // The same check as before Load, but now on the values read back from the file.
        EXPECT_EQ(profile->Money(), moneyLeft);
        // Stops here if the car isn't owned, because the next line dereferences its data.
        ASSERT_TRUE(profile->IsUnlockCar(TypeCarEnum::Car2));
        EXPECT_EQ(profile->GetCarData(TypeCarEnum::Car2)->TypeColor(), color);
    }
};

TEST_F(GarageFlowTest, BuyAndPaintTheSecondCarWithTheMouseThenDriveIt) {
    Boot();
    ASSERT_TRUE(ClickOn(Screen<ScreenBottom>()->_carsButton->GetGameObject()));
    auto* cars = Screen<ScreenCars>();
    ASSERT_TRUE(cars->IsShowed());
    Frames(30);
    ASSERT_TRUE(ClickOn(cars->_nextCarButton->GetGameObject()));
    Frames(40);
    ASSERT_TRUE(ClickOn(cars->_buyCarButton->GetGameObject()));
    Frames(40);
    // Colours are looked up after the purchase, and checked because the next line dereferences the
    // result.
    ASSERT_NE(Color(TypeColorEnum::Color5), nullptr);
    ASSERT_TRUE(ClickOn(Color(TypeColorEnum::Color5)->_selectButton->GetGameObject()));  // 800
    Frames(20);
    // Leaves the garage, so that the bottom bar can be clicked again for free ride.
    PressKey(engine::Key::Escape);
    Frames(30);
    EXPECT_FALSE(cars->IsShowed());

    ASSERT_TRUE(ClickOn(Screen<ScreenBottom>()->_freeRideButton->GetGameObject()));
    auto* lobby = Screen<ScreenLobbyFreeRide>();
    ASSERT_TRUE(lobby->IsShowed());
    Frames(60);
    LocationButton* city1 = nullptr;
    for (LocationButton* b : lobby->OfferedButtons()) {
        if (b->TypeLocation() == TypeLocationEnum::Location1) city1 = b;
    }
    // The city has to be chosen from its card first; the play button is pressed after that.
    ASSERT_NE(city1, nullptr);
    ASSERT_TRUE(ClickOn(city1->selectButton->GetGameObject()));
    Frames(30);
    ASSERT_TRUE(ClickOn(lobby->playButton->GetGameObject()));
    // 3000 - 2000 - 800 leaves 200.
    ExpectTheCityDrives(TypeColorEnum::Color5, 3000 - 2000 - 800);
}

TEST_F(GarageFlowTest, BuyAndPaintTheSecondCarWithTheKeyboardAloneThenDriveIt) {
    Boot();
    ui::EventSystem* events = ui::EventSystem::Current();
    ScreenBottom* bottom = Screen<ScreenBottom>();
    // Walks the focus left, at most 12 presses. If the button is never reached the loop still ends
    // and the assertion after it reports the failure.
    for (int i = 0; i < 12 && events->Focused() != bottom->_carsButton.Get(); ++i) PressKey(engine::Key::Left);
    ASSERT_EQ(events->Focused(), bottom->_carsButton.Get());
    PressKey(engine::Key::Enter);
    auto* cars = Screen<ScreenCars>();
    ASSERT_TRUE(cars->IsShowed());
    Frames(30);
    // The pager has the focus; right pages to the car for sale, whose buy button takes it.
    ASSERT_EQ(events->Focused(), cars->_nextCarButton.Get());
    PressKey(engine::Key::Right);
    Frames(40);
    ASSERT_EQ(events->Focused(), cars->_buyCarButton.Get());
    PressKey(engine::Key::Enter);
    Frames(40);
    ASSERT_TRUE(DataManager::Instance()->IsUnlockCar(TypeCarEnum::Car2));
    // The car's own colour has the focus now; the next one along is for sale.
    ASSERT_EQ(events->Focused(), Color(TypeColorEnum::Color2)->_selectButton.Get());
    PressKey(engine::Key::Right);
    // Checked before Enter, since the focused colour is the one paid for: Color3 costs 500, and a
    // step too far would buy another.
    ASSERT_EQ(events->Focused(), Color(TypeColorEnum::Color3)->_selectButton.Get());
    PressKey(engine::Key::Enter);  // 500
    Frames(20);
    PressKey(engine::Key::Escape);
    Frames(30);
    EXPECT_FALSE(cars->IsShowed());

    // The bar is the one found at the start, since the garage opens within the same menu scene.
    // The walk now goes right, with the same limit.
    for (int i = 0; i < 12 && events->Focused() != bottom->_freeRideButton.Get(); ++i) PressKey(engine::Key::Right);
    ASSERT_EQ(events->Focused(), bottom->_freeRideButton.Get());
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(Screen<ScreenLobbyFreeRide>()->IsShowed());
    Frames(60);
    PressKey(engine::Key::Enter);  // the first city
    Frames(30);
    // Choosing the city hands the focus to Play, so a second Enter starts the ride.
    ASSERT_EQ(events->Focused(), Screen<ScreenLobbyFreeRide>()->playButton.Get());
    PressKey(engine::Key::Enter);
    // 3000 - 2000 - 500 leaves 500.
    ExpectTheCityDrives(TypeColorEnum::Color3, 3000 - 2000 - 500);
}

}  // namespace
