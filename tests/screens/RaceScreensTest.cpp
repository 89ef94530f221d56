/*
 * Checks the screens around a race: the countdown, the win and fail screens, and the settings
 * opened from the pause panel. These screens work over time, so the tests step frames at 60 a
 * second and look before and after the moment when something is due. The win tests also build a
 * game root with an experience controller, because winning pays out experience as well as money.
 * The walk back through the panels uses key presses and a click, and follows the screens and the
 * game state together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenSetting.h"
#include "game/missions/screens/ScreenPause.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "game/missions/screens/ScreenFail.h"
#include "game/missions/screens/ScreenStartRace.h"
#include "game/missions/screens/ScreenWin.h"
#include "game/progress/ExperienceConfig.h"
#include "game/progress/ExperienceController.h"
#include "game/core/ZarvicGame.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "tests/screens/ScreensFixture.h"

using namespace game;

namespace {

class RaceScreensTest : public screens_test::ScreensFixture {};

TEST_F(RaceScreensTest, CountdownShowsThreeStepsThenStartsOnce) {
    int starts = 0;
    ShowStartRace([&] { ++starts; });
    ScreenStartRace* start = ui.startRace;
    ASSERT_TRUE(start->IsShowed());
    std::vector<int> steps;  // which step was on, each time it changed
    int startFrame = -1;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        // Stays 0 while no step shows, takes the step's number when exactly one does, and becomes
        // -1 when two show at once, so an overlap ends up in the list and fails the comparison.
        int on = 0;
        if (start->oneTransform->ActiveSelf()) on = 1;
        if (start->twoTransform->ActiveSelf()) on = on ? -1 : 2;
        // An active object is not enough for the third step: its alpha must be near 1 too, so
        // frames in which it is still faint are not counted.
        if (start->threeTransform->ActiveSelf() && start->threeCanvasGroup->Alpha() > 0.99f) on = on ? -1 : 3;
        // Only changes are recorded, not frames. A step that came back later would be added again
        // and be noticed.
        if (on != 0 && (steps.empty() || steps.back() != on)) steps.push_back(on);
        // Keeps the first frame on which the callback had run. The loop goes on to 300 frames,
        // well past the expected 180, so a second start would show in the count.
        if (starts == 1 && startFrame < 0) startFrame = frame;
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(starts, 1);
    // Three beats of a second each at 60 frames a second.
    EXPECT_GE(startFrame, 178);
    EXPECT_LE(startFrame, 184);
    EXPECT_FALSE(start->IsShowed());

    // Shown again, it starts from the first step.
    ShowStartRace([&] { ++starts; });
    Frames(2);
    EXPECT_TRUE(start->oneTransform->ActiveSelf());
    EXPECT_FALSE(start->threeTransform->ActiveSelf());
    EXPECT_FALSE(start->informationText->GetGameObject().ActiveSelf());
}

class WinTest : public RaceScreensTest {
protected:
    // The screens are used here in the constructor, so the base fixture must have built them in
    // its own constructor; SetUp would run too late.
    WinTest() {
        // The in-game root with its experience controller, as the location scene has them.
        GameObject* rootObject = GameObject::Create("ZarvicGame");
        auto* root = rootObject->AddComponent<ZarvicGame>();
        experience = GameObject::Create("ExperienceController")->AddComponent<ExperienceController>();
        experience->Init(ExperienceConfig::Load(), nullptr);
        root->_experienceController = experience;
        MissionInformation info;
        info._keyNameMission = "mission_loc1_1_title";
        info._rewardMission = 100;
        info._xpReward = 25;
        // The mission data is captured by value because the local is gone by the time the win
        // screen asks for it.
        ui.win->currentMissionInfo = [info] { return std::optional<MissionInformation>(info); };
        ui.win->timePlayer = [] { return 65.25f; };
    }
    ExperienceController* experience = nullptr;
};

TEST_F(WinTest, PaysTheRewardTimesTheCarMultiplierOnceOneSecondAfterShowing) {
    // With a multiplier of 1.5 the reward of 100 pays 150, which takes the money from 40 to 190.
    // The label still shows the plain 100, and the experience is not multiplied.
    gm->SetCurrentCar(testing_support::MakeTestCarParameters(1.5f));
    dm->SetMoney(40);
    const int xpBefore = experience->Experience();
    ShowWin();
    ASSERT_TRUE(ui.win->IsShowed());
    EXPECT_EQ(ui.win->countRewardText->Text(), "100");  // the base reward
    // 65.25 seconds read as 1 minute, 5 seconds and 25 hundredths.
    EXPECT_EQ(ui.win->timeText->Text(), "01:05:25");
    EXPECT_EQ(ui.win->addXpText->Text(), "+25 XP");
    // The title is the text found under the mission's key, not the key itself.
    EXPECT_EQ(ui.win->raceText->Text(), "First Shift");
    // The payment is due at one second: 54 frames stop just short of it, and 12 more reach 1.1 s.
    // The 180 frames after that show that it is not paid twice.
    Frames(54);  // 0.9 s
    EXPECT_EQ(dm->Money(), 40);
    EXPECT_EQ(experience->Experience(), xpBefore);
    Frames(12);
    EXPECT_EQ(dm->Money(), 190);
    EXPECT_EQ(experience->Experience(), xpBefore + 25);
    Frames(180);
    EXPECT_EQ(dm->Money(), 190);
    EXPECT_EQ(experience->Experience(), xpBefore + 25);
}

TEST(WinReward, TruncatesTowardZero) {
    struct Case {
        int reward;
        float multiplier;
        int money;
    };
    // 75 x 1.25 is 93.75 and pays 93, where rounding would give 94.
    for (const Case c : {Case{100, 1.0f, 100}, Case{100, 1.5f, 150}, Case{75, 1.25f, 93}, Case{33, 1.1f, 36}, Case{0, 2.0f, 0}}) {
        EXPECT_EQ(ScreenWin::RewardMoney(c.reward, c.multiplier), c.money) << c.reward << " x " << c.multiplier;
    }
}

TEST_F(RaceScreensTest, FailScreenFadesItsButtonsIn) {
    ShowFail();
    ScreenFail* fail = ui.fail;
    ASSERT_TRUE(fail->IsShowed());
    for (const auto& g : fail->buttonsCanvasGroup) EXPECT_EQ(g->Alpha(), 0.0f);
    Frames(90);
    for (const auto& g : fail->buttonsCanvasGroup) EXPECT_FLOAT_EQ(g->Alpha(), 1.0f);
    // Hiding puts the alpha back to 0 at once, so the next showing can fade in from nothing again.
    ui.gui->HideScreen(*fail);
    for (const auto& g : fail->buttonsCanvasGroup) EXPECT_EQ(g->Alpha(), 0.0f);
}

// The settings opened from the pause panel come over it, and Escape walks back one at a time:
// settings, then the pause panel (the race goes on), with the car's arrows freed again.
TEST_F(RaceScreensTest, SettingsFromThePauseComeOverItAndEscapeWalksBack) {
    ui.gui->HideScreen<ScreenFakeLoading>();  // the task's start would have run the cover
    gm->SetStateGame(StateGameEnum::Game);
    Frames(2);
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(ui.pause->IsShowed());
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    Frames(20);
    ASSERT_TRUE(ClickOn(ui.pause->settingButton->GetGameObject()));
    auto* settings = ui.gui->FoundScreen<ScreenSetting>();
    ASSERT_TRUE(settings->IsShowed());
    // The higher sibling index is what places the settings over the pause panel.
    EXPECT_GT(settings->GetTransform().GetSiblingIndex(), ui.pause->GetTransform().GetSiblingIndex());
    Frames(20);
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(settings->IsShowed());
    EXPECT_TRUE(ui.pause->IsShowed());
    // Closing the settings must not resume the race, because the pause panel beneath is still
    // open; only closing that one sets the Game state.
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    Frames(20);
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(ui.pause->IsShowed());
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
    EXPECT_EQ(ui.gui->CountScreenInStack(), 0);
    EXPECT_FALSE(::ui::EventSystem::Current()->ArrowsStartFocus());
}

}  // namespace
