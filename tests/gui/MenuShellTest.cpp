// The menu's frame: bottom bar, top bar, settings and back navigation, driven by input.
#include <gtest/gtest.h>

#include "game/car/screens/ScreenCars.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/gui/CustomToast.h"
#include "game/localization/DTextSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenPopupQuit.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/ScreenTop.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/quests/ScreenDailyQuest.h"
#include "game/services/GameServiceManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class MenuShellTest : public testing_support::GameFixture {
protected:
    // Goes further than the menu's start: it also waits for the fake loading to close and the bars
    // to settle, so a test can click straight away. The screen pointers belong to this menu and
    // must not be used after the menu is loaded again.
    void BootToMenu() {
        BootGame();
        ASSERT_TRUE(RunUntil([] {
            auto* m = engine::FindObjectOfType<MainMenuGame>();
            return m && m->StartCount() == 1;
        }));
        gui = GUIController::Instance();
        ASSERT_TRUE(RunUntil([&] { return !gui->FoundScreen<ScreenFakeLoading>()->IsShowed(); }, 300));
        bottom = gui->FoundScreen<ScreenBottom>();
        top = gui->FoundScreen<ScreenTop>();
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(top, nullptr);
        Frames(30);  // the bars have slid in
    }
    // 1 while the row of buttons is in view, 0 while a screen such as the career lobby or the
    // settings has taken its place.
    int ButtonsState() const { return bottom->_buttonsPanelAnimator->CurrentState(); }
    GUIController* gui = nullptr;
    ScreenBottom* bottom = nullptr;
    ScreenTop* top = nullptr;
};

TEST_F(MenuShellTest, TheBottomBarShowsAfterTheLoadingAndSignsInOnceInteractively) {
    BootToMenu();
    EXPECT_TRUE(bottom->IsShowed());
    EXPECT_EQ(ButtonsState(), 1);
    EXPECT_EQ(LogCount("auto singIn"), 1);
    EXPECT_EQ(LogCount("Fake auth service!"), 1);
    EXPECT_EQ(Settings().GetInt("singIn"), 1);
    EXPECT_TRUE(GameServiceManager::Instance()->IsAutheticated());
    EXPECT_EQ(bottom->_titleButtonConnect->Text(), "Achievements");
    // A later entry signs in silently: no second "auto singIn".
    const Ref<MainMenuGame> first(MainMenuGame::Instance());
    // Loads the menu anew. The old menu also has a start count of 1, so the wait below compares
    // against it; otherwise it could end at once on the menu that is going away.
    GameManager::Instance()->RestoreMenu();
    ASSERT_TRUE(RunUntil([&] {
        auto* m = engine::FindObjectOfType<MainMenuGame>();
        return m && m != first.Get() && m->StartCount() == 1 &&
               GUIController::Instance()->FoundScreen<ScreenBottom>()->IsShowed();
    }, 400));
    Frames(5);
    EXPECT_EQ(LogCount("auto singIn"), 1);
    // The service was called again for the second entry, while the interactive line above stayed
    // at one.
    EXPECT_EQ(LogCount("Fake auth service!"), 2);
}

TEST_F(MenuShellTest, TwoPressesWithinTheDebounceActOnce) {
    BootToMenu();
    ASSERT_TRUE(ClickOn(bottom->_carsButton->GetGameObject()));
    ScreenCars* cars = gui->FoundScreen<ScreenCars>();
    EXPECT_TRUE(cars->IsShowed());
    // Three frames later (0.05 s) the daily-quest press is swallowed.
    ASSERT_TRUE(ClickOn(bottom->_dailyQuestButton->GetGameObject()));
    // Both screens are checked, since a press that got through would close the cars as well as
    // open the quests.
    EXPECT_TRUE(cars->IsShowed());
    EXPECT_FALSE(gui->FoundScreen<ScreenDailyQuest>()->IsShowed());
    // Twelve frames are 0.2 s at 60 frames per second. With them the debounce has run out, and the
    // same click now works.
    Frames(12);
    ASSERT_TRUE(ClickOn(bottom->_dailyQuestButton->GetGameObject()));
    EXPECT_FALSE(cars->IsShowed());
    EXPECT_TRUE(gui->FoundScreen<ScreenDailyQuest>()->IsShowed());
    // The selected button cannot be pressed again; Escape closes its screen and frees it.
    EXPECT_FALSE(bottom->_dailyQuestButton->Interactable());
    EXPECT_TRUE(bottom->_carsButton->Interactable());
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(gui->FoundScreen<ScreenDailyQuest>()->IsShowed());
    EXPECT_TRUE(bottom->_dailyQuestButton->Interactable());
}

TEST_F(MenuShellTest, TheCareerProgressCountsCompletedMissionsOfTheWholeCatalogue) {
    BootToMenu();
    const int all = MainMenuGame::Instance()->GetMissionController()->GetCountMission();
    // The total has to divide by four for the slider to be exactly 0.25 below.
    ASSERT_EQ(all % 4, 0);
    DataManager* dm = DataManager::Instance();
    // A quarter of the career, spread over two cities.
    const int quarter = all / 4;
    // With 40 missions, say, the quarter is 10: indices 0 to 8 here and one more in the second
    // city, giving 10/40. Index 0 is then done in both cities and must count twice, so missions
    // are told apart by city as well as index.
    for (int i = 0; i < quarter - 1; ++i) dm->CompletedMission(TypeLocationEnum::Location1, i, false);
    dm->CompletedMission(TypeLocationEnum::Location2, 0, false);
    // The missions were completed after the boot, so numbers worked out while the menu was loading
    // would be out of date by now.
    ASSERT_TRUE(ClickOn(bottom->_careerButton->GetGameObject()));
    EXPECT_FLOAT_EQ(bottom->_progressSlider->Value(), 0.25f);
    EXPECT_EQ(bottom->_progressText->Text(), std::to_string(quarter) + "/" + std::to_string(all));
    // The two panels trade places: the progress comes in as the buttons go out, and going back
    // reverses both.
    EXPECT_EQ(bottom->_progressPanelAnimator->CurrentState(), 1);
    EXPECT_EQ(ButtonsState(), 0);
    EXPECT_TRUE(gui->FoundScreen<ScreenLobbyCareer>()->IsShowed());
    EXPECT_EQ(gui->CountScreenInStack(), 1);
    // Back: the lobby goes, the buttons return and the progress hides.
    Frames(20);
    ASSERT_TRUE(ClickOn(top->_backButton->GetGameObject()));
    EXPECT_FALSE(gui->FoundScreen<ScreenLobbyCareer>()->IsShowed());
    EXPECT_EQ(ButtonsState(), 1);
    EXPECT_EQ(bottom->_progressPanelAnimator->CurrentState(), 0);
    EXPECT_EQ(gui->CountScreenInStack(), 0);
}

TEST_F(MenuShellTest, SettingsComeAndGoByTheCrossOrEscapeAndTheBarsFollow) {
    BootToMenu();
    ScreenSetting* settings = gui->FoundScreen<ScreenSetting>();
    // One round for each way out: the cross, Escape and the gamepad's B. All three must leave the
    // same state, and repeating the opening shows that the bars recover each time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ClickOn(top->_settingButton->GetGameObject()));
        ASSERT_TRUE(settings->IsShowed());
        EXPECT_EQ(ButtonsState(), 0);
        // The back button shows only while there is something to go back from.
        EXPECT_EQ(top->_backButtonAnimator->CurrentState(), 1);
        Frames(20);
        if (round == 0) {
            ASSERT_TRUE(ClickOn(settings->_closeButton->GetGameObject()));
        } else if (round == 1) {
            PressKey(engine::Key::Escape);
        } else {
            PressPad(engine::GamepadButton::B);
        }
        EXPECT_FALSE(settings->IsShowed());
        EXPECT_EQ(gui->CountScreenInStack(), 0);
        EXPECT_EQ(ButtonsState(), 1);
        EXPECT_EQ(top->_settingButtonAnimator->CurrentState(), 1);
        EXPECT_EQ(top->_backButtonAnimator->CurrentState(), 0);
        // Lets the bars come to rest before the next round clicks the gear again.
        Frames(20);
    }
    // With nothing stacked, Escape asks before quitting, and Escape again stays.
    PressKey(engine::Key::Escape);
    ScreenPopupQuit* quit = gui->FoundScreen<ScreenPopupQuit>();
    EXPECT_TRUE(quit->IsShowed());
    // The second Escape answers the popup and doesn't count as a confirmation, so no quit may be
    // requested.
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(quit->IsShowed());
    EXPECT_FALSE(Eng().QuitRequested());
}

// No video can be shown yet: the free-coins popup closes and the toast says so, leaving the
// menu as it was (nothing dimmed, nothing paid).
TEST_F(MenuShellTest, AFailedVideoClosesTheCoinsPopupAndSaysSo) {
    BootToMenu();
    // Compared with the balance after the failed video, to show that nothing was paid.
    const int money = DataManager::Instance()->Money();
    ASSERT_TRUE(ClickOn(top->_addMoneyButton->GetGameObject()));
    auto* popup = gui->FoundScreen<ScreenPopupAddMoney>();
    ASSERT_TRUE(popup->IsShowed());
    Frames(20);
    ASSERT_TRUE(ClickOn(popup->_getMoneyButton->GetGameObject()));
    // Time for the popup to finish closing. Its object has to be inactive too, not just marked as
    // hidden.
    Frames(20);
    EXPECT_FALSE(popup->IsShowed());
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(DataManager::Instance()->Money(), money);
    auto* toast = engine::FindObjectOfType<CustomToast>();
    ASSERT_NE(toast, nullptr);
    // Compared through the localization manager, so the check holds in whatever language the test
    // runs.
    EXPECT_EQ(toast->text->Text(), DLocalizationManager::Instance()->GetLocalText("no_video"));
    // Twenty frames after the press the toast must still be clearly visible.
    EXPECT_GT(toast->canvasGroup->Alpha(), 0.5f);
    // The bottom bar takes clicks again.
    ASSERT_TRUE(ClickOn(bottom->_careerButton->GetGameObject()));
    // The lobby is the only entry, so the closed popup has left nothing behind in the stack.
    EXPECT_EQ(gui->CountScreenInStack(), 1);
}

}  // namespace
