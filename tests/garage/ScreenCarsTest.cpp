// The car screen in the real menu, driven by clicks and keys: paging, the figures, the price,
// purchases of cars and colours, and what closing the screen does.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/achievements/AchievementsController.h"
#include "game/car/CarView.h"
#include "game/car/GarageController.h"
#include "game/car/UpgradeController.h"
#include "game/car/screens/CarParametersPanel.h"
#include "game/car/screens/ColorButton.h"
#include "game/car/screens/ScreenCars.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenTop.h"
#include "game/gui/VUIAnimator.h"
#include "game/quests/DailyQuestManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Boots the whole game and works the car screen as a player would, through clicks, keys and the
// pad. Each test starts with OpenGarage, which fills the pointers below. The helpers that assert
// return void, since a failing ASSERT leaves the function with a plain return.
class ScreenCarsTest : public testing_support::GameFixture {
protected:
    void OpenGarage() {
        BootGame();
        // The order of the conditions matters: the GUI is asked for its instance only once it is
        // awake. The loading screen must be gone too, because it would still be up when the menu
        // has already started.
        ASSERT_TRUE(RunUntil([] {
            auto* m = engine::FindObjectOfType<MainMenuGame>();
            return m && m->StartCount() == 1 && GUIController::IsAwake() &&
                   !GUIController::Instance()->FoundScreen<ScreenFakeLoading>()->IsShowed();
        }, 600));
        // These objects are created during the boot, so they can be looked up only after the wait.
        gui = GUIController::Instance();
        profile = DataManager::Instance();
        garage = MainMenuGame::Instance()->GetGarageController();
        Frames(30);
        ASSERT_TRUE(ClickOn(gui->FoundScreen<ScreenBottom>()->_carsButton->GetGameObject()));
        cars = gui->FoundScreen<ScreenCars>();
        ASSERT_TRUE(cars->IsShowed());
        Frames(30);
    }
    // Clicks a button and lets its slide and fades end.
    void Press(const Ref<ui::Button>& button) {
        // Checked first because the next line reads through the reference.
        ASSERT_TRUE(button);
        ASSERT_TRUE(ClickOn(button->GetGameObject()));
        Frames(40);
    }
    // Pages count from 0, so page 1 is Car2. The dot of the page already shown is not
    // interactable, so go to a different page. A page outside the list throws.
    void PageTo(int page) { Press(cars->_dotButtonList.at(static_cast<std::size_t>(page))); }
    bool CompareShown() const { return cars->_carParametersPanel->GetGameObject().ActiveInHierarchy(); }
    bool BuyShown() const {
        // Both parts are needed: the button can be blocked while still fading, and it counts as
        // shown only when almost opaque. Press waits long enough for the fade.
        return cars->_buyCarButton->Interactable() && cars->_buyButtonCanvasGroup->Alpha() > 0.99f;
    }
    // Lists only the buttons on display, in screen order, so its size is the number of colours
    // offered and its first entry is the first one visible.
    std::vector<ColorButton*> Colors() const {
        std::vector<ColorButton*> out;
        for (const auto& b : cars->_colorButtons) {
            if (b && b->GetGameObject().ActiveInHierarchy()) out.push_back(b.Get());
        }
        return out;
    }
    // Searches by the colour a button carries now. Gives null if that colour is not on display.
    ColorButton* Color(TypeColorEnum color) const {
        for (ColorButton* b : Colors()) {
            if (b->CurColorCarData() && b->CurColorCarData()->ColorType() == color) return b;
        }
        return nullptr;
    }
    int Stat(StatisticValues s) const { return AchievementsController::Instance()->StatValue(s); }
    // The result points into the profile's car list, so the tests ask again after a change instead
    // of keeping it. Null means the car is not owned.
    const CarData* Owned(TypeCarEnum car) const {
        for (const CarData& c : profile->PlayerData().CarData) {
            if (c.TypeCar() == car) return &c;
        }
        return nullptr;
    }

    GUIController* gui = nullptr;
    DataManager* profile = nullptr;
    GarageController* garage = nullptr;
    ScreenCars* cars = nullptr;
};

TEST_F(ScreenCarsTest, PagingStopsAtBothEndsAndEachPageTellsWhatTheCarIs) {
    OpenGarage();
    EXPECT_EQ(cars->CurrentPage(), 0);
    EXPECT_EQ(cars->CountPage(), 9);
    EXPECT_FALSE(cars->_lastCarButton->Interactable());
    EXPECT_FALSE(cars->_dotButtonList[0]->Interactable());
    // The first car: owned, its colours, no comparison, no price.
    EXPECT_FALSE(CompareShown());
    // The same number of colours is expected after buying Car2.
    EXPECT_EQ(Colors().size(), 11u);
    EXPECT_FALSE(BuyShown());
    // Whole multipliers are written without decimals, "x1", and others with them, "x1.1".
    EXPECT_EQ(cars->_carParametersPanel->moneyMultiplier->Text(), "Money x1");

    Press(cars->_nextCarButton);
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car2);
    EXPECT_TRUE(CompareShown());
    // This figure depends on the real catalogue, so retuning the first or second car changes it.
    EXPECT_EQ(cars->_carParametersPanel->Find(CarParameterType::Speed)->text->Text(), "+14%");
    EXPECT_EQ(cars->_carParametersPanel->moneyMultiplier->Text(), "Money x1.1");
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(cars->_costBuyCarText->Text(), "2000");
    // State 0 is expected for a car that is for sale; an owned car puts the paint panel in state
    // 1.
    EXPECT_EQ(cars->_colorPanelAnimator->CurrentState(), 0);
    EXPECT_FALSE(cars->dailyRewardPanel->ActiveSelf());

    // The car of the daily rewards: its note, no price.
    PageTo(7);
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car8);
    EXPECT_FALSE(BuyShown());
    // Such a car cannot be bought, so the note takes the place of the price and not just of the
    // button.
    EXPECT_TRUE(cars->dailyRewardPanel->ActiveSelf());

    PageTo(8);
    EXPECT_FALSE(cars->_nextCarButton->Interactable());
    EXPECT_FALSE(cars->_dotButtonList[8]->Interactable());
    // Called directly because the button is already blocked: the method must hold the limit by
    // itself. The same is done with LastCar at the other end.
    cars->NextCar();
    EXPECT_EQ(cars->CurrentPage(), 8);
    // Eight steps back from page 8, one at a time, so the way back passes through every car.
    for (int i = 0; i < 8; ++i) Press(cars->_lastCarButton);
    EXPECT_EQ(cars->CurrentPage(), 0);
    cars->LastCar();
    EXPECT_EQ(cars->CurrentPage(), 0);
    // Browsing never chose a car for sale.
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car1);
}

TEST_F(ScreenCarsTest, ArrowKeysAndThePadPageUnlessAPaintColourHasTheFocus) {
    OpenGarage();
    PressKey(engine::Key::Right);
    Frames(30);
    EXPECT_EQ(cars->CurrentPage(), 1);
    // The two pad presses come without a pause, so the second arrives while the first slide may
    // still run. Both must count, taking page 1 to page 3.
    PressPad(engine::GamepadButton::DPadRight);
    PressPad(engine::GamepadButton::RightShoulder);
    Frames(30);
    EXPECT_EQ(cars->CurrentPage(), 3);
    PressKey(engine::Key::Left);
    Frames(30);
    EXPECT_EQ(cars->CurrentPage(), 2);
    // From the keyboard the buy button of a car for sale has the focus, and arrows still page.
    ui::EventSystem* events = ui::EventSystem::Current();
    EXPECT_EQ(events->Focused(), cars->_buyCarButton.Get());
    PressKey(engine::Key::Left);
    PressKey(engine::Key::Left);
    Frames(30);
    EXPECT_EQ(cars->CurrentPage(), 0);
    // On a paint colour, left and right move between the colours.
    ColorButton* second = Colors().at(1);
    // Focus is set on the second colour so that there is a neighbour to its left to move to.
    events->SetFocus(second->_selectButton.Get());
    Frames(1);
    PressKey(engine::Key::Left);
    EXPECT_EQ(cars->CurrentPage(), 0);
    // The key went to the row of colours: the focus moved one place and the page stayed.
    EXPECT_EQ(events->Focused(), Colors().at(0)->_selectButton.Get());
}

TEST_F(ScreenCarsTest, ACarThePlayerCanAffordIsBoughtSelectedAndSaved) {
    OpenGarage();
    DailyQuestManager* quests = MainMenuGame::Instance()->GetDailyQuestManager();
    // The quest list is replaced by a single quest, so front() is sure to be the one the purchase
    // should advance.
    quests->FillQuests({DailyQuestInfo{DailyQuestType::UnlockCar, 0, 2, false, false}});
    profile->SetMoney(2500);
    // Statistics are compared with a value read beforehand, so what the boot counted does not
    // matter.
    const int bought = Stat(StatisticValues::BuyCar);
    PageTo(1);
    Press(cars->_buyCarButton);
    // 2500 less the price of 2000.
    EXPECT_EQ(profile->Money(), 500);
    ASSERT_NE(Owned(TypeCarEnum::Car2), nullptr);
    EXPECT_EQ(Owned(TypeCarEnum::Car2)->TypeColor(), TypeColorEnum::Color2);  // the colour it comes in
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car2);
    // Buying also selects: the saved choice and the car used for driving change together, without
    // a separate click.
    EXPECT_EQ(GameManager::Instance()->CurrentCarParameters()->TypeCar(), TypeCarEnum::Car2);
    EXPECT_TRUE(profile->IsDirty());
    EXPECT_EQ(Stat(StatisticValues::BuyCar), bought + 1);
    EXPECT_EQ(quests->DailyQuests().front().CurrProgress(), 1);
    // Now it shows its paint instead of a price.
    EXPECT_FALSE(BuyShown());
    // The same page changes its state in place; no paging is needed to see the paint.
    EXPECT_EQ(cars->_colorPanelAnimator->CurrentState(), 1);
    EXPECT_EQ(Colors().size(), 11u);
    // The button is gone; a second purchase is not possible.
    cars->BuyCar();
    EXPECT_EQ(profile->Money(), 500);
}

TEST_F(ScreenCarsTest, AShortPurseSpendsNothingAndOffersMoney) {
    OpenGarage();
    // One less than the price, the closest balance that must still be refused.
    profile->SetMoney(1999);
    PageTo(1);
    Press(cars->_buyCarButton);
    EXPECT_EQ(profile->Money(), 1999);
    EXPECT_FALSE(profile->IsUnlockCar(TypeCarEnum::Car2));
    EXPECT_TRUE(gui->FoundScreen<ScreenPopupAddMoney>()->IsShowed());
    // While the popup is open the car screen must not take keys, or arrows would page behind it.
    EXPECT_FALSE(cars->HasInputFocus());
    // A colour works the same way.
    PressKey(engine::Key::Escape);
    // Escape closes the popup first; the dot below can be clicked only after it has gone.
    Frames(20);
    PageTo(0);
    // Color2 costs 500, so 100 is refused in the same way, and the car stays without it.
    profile->SetMoney(100);
    Press(Color(TypeColorEnum::Color2)->_selectButton);
    EXPECT_EQ(profile->Money(), 100);
    EXPECT_FALSE(profile->IsUnlockColor(TypeColorEnum::Color2));
    EXPECT_TRUE(gui->FoundScreen<ScreenPopupAddMoney>()->IsShowed());
}

TEST_F(ScreenCarsTest, BoughtColoursBelongToTheirCarRewardColoursToAllAndEveryChoiceCounts) {
    OpenGarage();
    DailyQuestManager* quests = MainMenuGame::Instance()->GetDailyQuestManager();
    quests->FillQuests({DailyQuestInfo{DailyQuestType::ChangeColor, 0, 9, false, false}});
    // Enough for two colours at 500, so one purchase and one charge too many can be told apart
    // from the balance.
    profile->SetMoney(1000);
    const int changes = Stat(StatisticValues::ChangeColor);

    // The chosen colour looks chosen; one for money shows its price, a reward colour its day.
    ColorButton* red = Color(TypeColorEnum::Color1);
    EXPECT_TRUE(red->IsBought());
    EXPECT_TRUE(red->_selectPanel->ActiveSelf());
    EXPECT_FALSE(red->_lockPanel->ActiveSelf());
    ColorButton* blue = Color(TypeColorEnum::Color2);
    EXPECT_TRUE(blue->_lockPanel->ActiveSelf());
    EXPECT_TRUE(blue->_pricePanel->ActiveSelf());
    EXPECT_EQ(blue->_costText->Text(), "500");
    ColorButton* gold = Color(TypeColorEnum::Color10);
    EXPECT_TRUE(gold->_dailyRewardPanel->ActiveSelf());
    // A reward colour shows its day in place of a price, never both.
    EXPECT_FALSE(gold->_pricePanel->ActiveSelf());
    EXPECT_EQ(gold->_dailyRewardValue->Text(), "Day 3");
    // A reward colour not granted yet does nothing.
    Press(gold->_selectButton);
    // The press went to a locked colour, so the car keeps its paint. It must not count as a change
    // either, which the total further down confirms.
    EXPECT_EQ(Owned(TypeCarEnum::Car1)->TypeColor(), TypeColorEnum::Color1);

    Press(blue->_selectButton);
    EXPECT_EQ(profile->Money(), 500);
    EXPECT_EQ(Owned(TypeCarEnum::Car1)->TypeColor(), TypeColorEnum::Color2);
    EXPECT_TRUE(blue->_selectPanel->ActiveSelf());
    EXPECT_FALSE(red->_selectPanel->ActiveSelf());
    // The model in the showroom is repainted at once, not only the saved colour.
    EXPECT_EQ(garage->CurrentModel()->_colorMeshList.front()->material.Color(),
              MainMenuGame::Instance()->GetUpgradeController()->GetColorCarData(TypeColorEnum::Color2)->Color());
    // Choosing it again is free and still counts.
    Press(blue->_selectButton);
    EXPECT_EQ(profile->Money(), 500);
    // Two presses on the blue make two changes: the purchase and the free choice. The press on the
    // locked reward colour added none.
    EXPECT_EQ(Stat(StatisticValues::ChangeColor), changes + 2);
    EXPECT_EQ(quests->DailyQuests().front().CurrProgress(), 2);

    // Another car does not own the blue; a granted reward colour belongs to every car.
    profile->UnlockCar(TypeCarEnum::Car3, TypeColorEnum::Color3, false);
    // Granted to the player as a whole, not to one car, unlike the colours bought with money.
    profile->UnlockCommonColor(TypeColorEnum::Color10);
    PageTo(2);
    // The buttons are looked up again after paging, since what they show depends on the current
    // car.
    EXPECT_FALSE(Color(TypeColorEnum::Color2)->IsBought());
    EXPECT_TRUE(Color(TypeColorEnum::Color10)->IsBought());
    Press(Color(TypeColorEnum::Color10)->_selectButton);
    EXPECT_EQ(Owned(TypeCarEnum::Car3)->TypeColor(), TypeColorEnum::Color10);
    // Ownership of a reward colour is shared, but the choice is kept per car: Car3 changes and
    // Car1 stays blue.
    EXPECT_EQ(Owned(TypeCarEnum::Car1)->TypeColor(), TypeColorEnum::Color2);
}

TEST_F(ScreenCarsTest, ClosingTheScreenBringsTheSelectedCarBack) {
    OpenGarage();
    // Page 4 is a car for sale, so it is on display without being the saved selection when the
    // screen closes.
    PageTo(4);
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car5);
    EXPECT_TRUE(garage->IsLockCar());
    // The top bar hides its title while the car screen is open and must show it again afterwards.
    EXPECT_FALSE(gui->FoundScreen<ScreenTop>()->_title->ActiveSelf());
    PressKey(engine::Key::Escape);
    Frames(40);
    EXPECT_FALSE(cars->IsShowed());
    // The return goes by the saved selection, which browsing left at Car1, and takes the lock
    // state with it.
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car1);
    EXPECT_FALSE(garage->IsLockCar());
    EXPECT_TRUE(gui->FoundScreen<ScreenTop>()->_title->ActiveSelf());
    EXPECT_TRUE(gui->FoundScreen<ScreenBottom>()->_carsButton->Interactable());
    // Asserted first because the next line reads through the pointer.
    ASSERT_NE(garage->CurrentModel(), nullptr);
    EXPECT_TRUE(garage->CurrentModel()->GetGameObject().ActiveSelf());
}

TEST_F(ScreenCarsTest, OwningEveryCarAndTheSixthCountsForTheAchievementsWhenTheScreenIsMade) {
    // OpenGarage is not used here, because the cars have to be granted between the moment the
    // profile is awake and the moment the menu is ready.
    BootGame();
    ASSERT_TRUE(RunUntil([] { return DataManager::IsAwake() && AchievementsController::IsAwake() &&
                                     AchievementsController::Instance()->IsStarted(); }));
    // Values 1 to 8 are the eight cars after the first, which the player owns from the start, so
    // the whole catalogue of nine is owned.
    for (int car = 1; car < 9; ++car) DataManager::Instance()->UnlockCar(static_cast<TypeCarEnum>(car), TypeColorEnum::Color1, false);
    ASSERT_TRUE(RunUntil([] {
        auto* m = engine::FindObjectOfType<MainMenuGame>();
        return m && m->StartCount() == 1 && !GUIController::Instance()->FoundScreen<ScreenFakeLoading>()->IsShowed();
    }, 600));
    Frames(30);
    // Read after the menu is up but before the screen opens, so the increase below can only come
    // from opening it.
    const int all = AchievementsController::Instance()->StatValue(StatisticValues::UnlockAllCar);
    ASSERT_TRUE(ClickOn(GUIController::Instance()->FoundScreen<ScreenBottom>()->_carsButton->GetGameObject()));
    // No frames are run after the click: the count has to be there by the time the click returns.
    EXPECT_EQ(AchievementsController::Instance()->StatValue(StatisticValues::UnlockAllCar), all + 1);
    EXPECT_EQ(AchievementsController::Instance()->StatValue(StatisticValues::BuyExpensiveCar), 1);
    // Eight cars were granted, yet this reads 1, so the grants are not counted one by one as
    // purchases.
    EXPECT_EQ(AchievementsController::Instance()->StatValue(StatisticValues::BuyCar), 1);
}

}  // namespace
