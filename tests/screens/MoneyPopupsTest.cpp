/*
 * Checks the popups that offer a refill or free coins, starting from fuel and money set by each
 * test. The refill popup asks for coins only at a station and only if there are enough of them;
 * otherwise it offers a video. The tests press its button by invoking the click event, and a
 * counter in the callback shows whether a refill was granted. Where a video brings no reward, the
 * popup still closes and the stored money stays as it was.
 */
#include <gtest/gtest.h>

#include "game/ads/AdmobController.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/car/screens/ScreenPopupFuel.h"
#include "game/gui/GUIController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/screens/ScreensFixture.h"

using namespace game;

namespace {

class MoneyPopupsTest : public screens_test::ScreensFixture {
protected:
    // The tank is a share of a full one, from 0 to 1, and the money replaces the stored sum.
    void Prepare(float tank, int money) {
        dm->GetCarData(TypeCarEnum::Car1);
        dm->SetFuel(tank, false);
        dm->SetMoney(money);
    }
    ScreenPopupFuel& Popup() { return *ui.fuelPopup; }
    int repairs = 0;
};

TEST_F(MoneyPopupsTest, FuelOfferDependsOnTheStationTheTankAndTheMoney) {
    struct Case {
        bool station;
        float tank;
        int money;
        bool paid;
        int cost;
        const char* message;
    };
    // At a station the money decides: 37 coins just cover the 37 for half a tank, while 74 against
    // 75 falls back to the video. Away from a station 500 coins change nothing, yet the cost is
    // still worked out and shown.
    const Case cases[] = {
        {true, 1.0f, 500, true, 1, "Fill the tank up to the top for coins?"},
        {true, 0.0f, 500, true, 75, "Fill the tank up to the top for coins?"},
        {true, 0.5f, 37, true, 37, "Fill the tank up to the top for coins?"},
        {true, 0.0f, 74, false, 75, "Not enough coins. Watch a video to refill the tank?"},
        {false, 0.0f, 500, false, 75, "Out of fuel! Watch a video to refill the tank for free?"},
    };
    for (const Case& c : cases) {
        Prepare(c.tank, c.money);
        ShowFuelPopup(c.station, [this] { ++repairs; });
        EXPECT_TRUE(Popup().IsShowed());
        EXPECT_EQ(Popup().Cost(), c.cost) << c.tank;
        EXPECT_EQ(Popup().OffersMoney(), c.paid) << c.station << " " << c.money;
        EXPECT_EQ(Popup()._costText->Text(), std::to_string(c.cost));
        const auto& shown = c.paid ? Popup()._messageText : Popup()._messageAdsText;
        EXPECT_EQ(shown->Text(), c.message);
        EXPECT_EQ(Popup()._getFuelButton->OnClick().ListenerCount(), 1);  // re-initialising replaces the action
        Popup().Close();
    }
    // Showing and closing the offer must not run the refill callback; only a press of the button
    // may.
    EXPECT_EQ(repairs, 0);
}

TEST_F(MoneyPopupsTest, PaidRefillSpendsTheMoneyAndFillsTheTank) {
    CarView* car = MakeCar(0.5f);
    Prepare(0.5f, 500);
    FuelCarSystem* fuel = car->GetFuelCarSystem();
    // The refill is done by the callback, so the popup has to run it exactly once after the
    // payment.
    ShowFuelPopup(true, [this, fuel] {
        ++repairs;
        fuel->RepairFuel();
    });
    ASSERT_TRUE(Popup().OffersMoney());
    Popup()._getFuelButton->OnClick().Invoke();
    EXPECT_EQ(dm->Money(), 500 - 37);
    EXPECT_EQ(repairs, 1);
    EXPECT_FLOAT_EQ(fuel->FuelValue(), 1.0f);
    EXPECT_FALSE(Popup().IsShowed());
}

TEST_F(MoneyPopupsTest, VideoRefillThatFailsLeavesTheTankAndTheMoney) {
    Prepare(0.0f, 500);
    ShowFuelPopup(false, [this] { ++repairs; });
    ASSERT_FALSE(Popup().OffersMoney());
    Popup()._getFuelButton->OnClick().Invoke();
    // The failed result is there as soon as the click returns, with no frame in between.
    EXPECT_EQ(AdmobController::Instance()->LastResult(), ShowResult::Failed);
    EXPECT_EQ(repairs, 0);
    EXPECT_EQ(dm->Money(), 500);
    EXPECT_FALSE(Popup().IsShowed());
}

TEST(FuelPrice, RunsFromOneToSeventyFiveWithTheDefaults) {
    struct Case {
        float tank;
        int price;
    };
    // The price is the missing share times 50 times 1.5, cut to whole coins: half a tank is 37.5
    // and costs 37. It is at least 1, even for a full tank, and a tank below zero costs no more
    // than an empty one, 75.
    for (const Case c : {Case{1.0f, 1}, Case{0.999f, 1}, Case{0.98f, 1}, Case{0.9f, 7}, Case{0.5f, 37}, Case{0.0f, 75},
                         Case{-0.2f, 75}}) {
        EXPECT_EQ(ScreenPopupFuel::PriceFor(c.tank, 50, 1.5f), c.price) << c.tank;
    }
}

TEST_F(MoneyPopupsTest, FreeCoinsShowTheirAmountAndGiveNothingWithoutAVideo) {
    dm->SetMoney(10);
    ScreenPopupAddMoney* popup = ui.addMoneyPopup;
    ui.gui->ShowScreen(*popup, false);
    Frames(2);
    EXPECT_TRUE(popup->_addMoneyText->GetGameObject().ActiveSelf());
    // The expected text comes from the popup's own amount, so the check holds whatever sum is set
    // there.
    EXPECT_EQ(popup->_addMoneyText->Text(), std::to_string(popup->_addMoney));
    popup->_getMoneyButton->OnClick().Invoke();
    EXPECT_FALSE(popup->IsShowed());
    EXPECT_EQ(dm->Money(), 10);
}

}  // namespace
