/*
 * Runs menu screens on real widgets and checks what they write to the profile, the steering
 * settings and their labels. Some tests boot the whole game and click through the screen
 * controller; others load an empty scene and build just the one widget they need. Time is counted
 * in frames, 60 to the second. Values that a screen reads when it starts are stored before the
 * boot or the build.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/car/SteeringSettings.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/ScreenTop.h"
#include "game/localization/DLocalizeMe.h"
#include "game/localization/DTextSource.h"
#include "game/progress/ExperienceController.h"
#include "game/progress/ScreenPopupNewRank.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widgets.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class MenuScreensTest : public testing_support::GameFixture {
protected:
    // Stops as soon as the menu has started, with the fake loading still on screen, so tests that
    // click have to wait for it to go. gui is set only if the menu came up in time.
    void BootToMenu() {
        BootGame();
        ASSERT_TRUE(RunUntil([] {
            auto* m = engine::FindObjectOfType<MainMenuGame>();
            return m && m->StartCount() == 1;
        }));
        gui = GUIController::Instance();
    }
    // Presses the pointer on the centre of an element and releases it there.
    void Click(const GameObject& go) {
        // The centre is the corner plus half the size: a rect at (100, 50) of 200 by 80 is clicked
        // at (200, 90). A frame passes with the button down and another with it up, so the
        // interface sees both the press and the release.
        const ui::Rect r = ui::RectTransform::Of(const_cast<GameObject&>(go))->ScreenRect();
        const glm::vec2 centre = r.position + r.size * 0.5f;
        auto& in = Eng().GetInput();
        in.SetPointerPosition(centre);
        in.SetPointerButton(0, true);
        Frames(1);
        in.SetPointerButton(0, false);
        Frames(1);
    }
    GUIController* gui = nullptr;
};

TEST_F(MenuScreensTest, TheGearOpensSettingsAndItsSlidersWriteTheProfileAtOnce) {
    BootToMenu();
    RunUntil([&] { return !gui->FoundScreen<ScreenFakeLoading>()->IsShowed(); }, 400);
    ScreenTop* top = gui->FoundScreen<ScreenTop>();
    ASSERT_TRUE(top->IsShowed());
    Frames(20);
    Click(top->_settingButton->GetGameObject());
    ScreenSetting* settings = gui->FoundScreen<ScreenSetting>();
    ASSERT_TRUE(settings->IsShowed());
    EXPECT_EQ(gui->CountScreenInStack(), 1);

    DataManager* dm = DataManager::Instance();
    // The count is taken after the screen has opened, so the check below covers the slider change
    // alone.
    const int writes = dm->WriteCount();
    // 0.125 is exact in binary, so the percentage is a true tie at 12.5 and shows the rounding
    // rule; rounding halves up would give 13.
    settings->_musicSlider->SetValue(0.125f);
    EXPECT_EQ(settings->_musicText->Text(), "Music: 12");  // 12.5 rounds to the even 12
    EXPECT_EQ(dm->WriteCount(), writes + 1);
    EXPECT_FLOAT_EQ(dm->MusicValue(), 0.125f);

    Frames(20);
    Click(settings->_wheelButton->GetGameObject());
    // Wheel and tilt exclude each other, and the same click updates the live setting, the profile
    // index and the marks on the buttons.
    EXPECT_TRUE(SteeringSettings::SteeringWheel());
    EXPECT_FALSE(SteeringSettings::Accelerometer());
    EXPECT_EQ(dm->PlayerData().IndexControl, 2);
    EXPECT_TRUE(settings->_wheelOnButton->ActiveSelf());
    EXPECT_FALSE(settings->_arrowOnButton->ActiveSelf());

    Frames(20);
    Click(settings->_closeButton->GetGameObject());
    EXPECT_FALSE(settings->IsShowed());
    EXPECT_EQ(gui->CountScreenInStack(), 0);
}

TEST_F(MenuScreensTest, FirstFakeLoadingOfARunTakesTheLongerFirstRunTime) {
    BootToMenu();
    ScreenFakeLoading* loading = gui->FoundScreen<ScreenFakeLoading>();
    ASSERT_TRUE(loading->IsShowed());
    EXPECT_TRUE(GameManager::IsFirstStart);
    const auto startFrame = Time::FrameCount();
    ASSERT_TRUE(RunUntil([&] { return !loading->IsShowed(); }, 600));
    const double firstSeconds = (Time::FrameCount() - startFrame) / 60.0;
    // The tolerance is one-sided in effect: with 0.1 added to the target and 0.1 allowed either
    // way, the screen may close up to 0.2 s (12 frames) late but not early.
    EXPECT_NEAR(firstSeconds, loading->_fakeHelperTimeValue + 0.1, 0.1);
    int ended = 0;
    // The second showing in the same run has to use the ordinary time. Init gets the callback
    // after the show, and it must fire exactly once.
    gui->ShowScreen(*loading, false);
    const auto again = Time::FrameCount();
    loading->Init([&] { ++ended; });
    ASSERT_TRUE(RunUntil([&] { return !loading->IsShowed(); }, 600));
    EXPECT_NEAR((Time::FrameCount() - again) / 60.0, loading->_fakeTimeValue + 0.1, 0.1);
    EXPECT_EQ(ended, 1);
}

TEST_F(MenuScreensTest, TiltStoredInTheProfileTurnsTheTiltOnAtCreation) {
    LoadEmptyScene();
    DataManager* dm = DataManager::Instance();
    dm->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
    Frames(1);
    // The tilt choice (index 1) is stored before the screen is built, because the test is about a
    // choice that is already there at creation. Nothing is clicked.
    dm->SetControl(1, false);
    GameObject* canvas = ui::CreateUiObject("Canvas");
    ScreenSetting* s = ScreenSetting::Build(canvas->GetTransform());
    s->GetGameObject().SetActive(true);
    EXPECT_TRUE(SteeringSettings::Accelerometer());
    EXPECT_FALSE(SteeringSettings::SteeringWheel());
}

TEST_F(MenuScreensTest, ToastRunsOnRealTime) {
    LoadEmptyScene();
    GameObject* canvas = ui::CreateUiObject("Canvas");
    CustomToast* toast = CustomToast::Build(canvas->GetTransform());
    Frames(1);
    EXPECT_EQ(toast->canvasGroup->Alpha(), 0.0f);
    // At scale zero game time stands still, so a fade driven by it would never move the alpha.
    Time::SetTimeScale(0.0f);
    toast->Show("Reward received");
    EXPECT_EQ(toast->text->Text(), "Reward received");
    // 13 frames are about 0.22 s, enough to fade in fully. After 60 more, about 1.2 s in all, the
    // toast has gone again.
    Frames(13);
    EXPECT_FLOAT_EQ(toast->canvasGroup->Alpha(), 1.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(toast->canvasGroup->Alpha(), 0.0f);
}

TEST_F(MenuScreensTest, LocalizedLabelsFromKeysAndTemplates) {
    LoadEmptyScene();
    engine::Resources::SetDataRoot(Dir().Path());
    // The stream is a temporary, closed at the end of this statement, so the table is complete on
    // disk before the text source is created.
    std::ofstream(Dir() / "Table.xml") << R"(<root><reward EN="500"/><title EN="Win!"/></root>)";
    auto* source = GameObject::Create("texts")->AddComponent<DTextSource>();
    source->resource = "Table";
    GameObject* canvas = ui::CreateUiObject("Canvas");
    struct Case {
        std::string code;
        std::vector<DLocalizeMe::Substitute> subs;
        std::string want;
    };
    // In turn: a code that is itself a key, a template with one placeholder, a blank placeholder
    // that must be ignored so the template stays as written, and a placeholder that occurs twice
    // and is replaced both times.
    const Case cases[] = {
        {"title", {}, "Win!"},
        {"Reward: {R}", {{"{R}", "reward"}}, "Reward: 500"},
        {"Reward: {R}", {{"  ", "reward"}}, "Reward: {R}"},
        {"{R} and {R}", {{"{R}", "reward"}}, "500 and 500"},
    };
    for (const Case& c : cases) {
        ui::Label* label = ui::CreateLabel(canvas->GetTransform(), "l", "");
        auto* l = label->GetGameObject().AddComponent<DLocalizeMe>();
        // The fields are filled after AddComponent but before the next frame, which is when the
        // label gets its text.
        l->textSource = source;
        l->code = c.code;
        l->substitutes = c.subs;
        Frames(1);
        EXPECT_EQ(label->Text(), c.want) << c.code;
    }
    GameObject::Create("no label")->AddComponent<DLocalizeMe>()->code = "title";
    Frames(1);  // nothing to fill, nothing breaks
}

}  // namespace

namespace {

TEST_F(MenuScreensTest, APendingRankShowsItsPopupOnceAndTheTopBarShowsTheLevel) {
    // Stored before the boot, because the menu looks for a pending rank as it comes up. Once the
    // popup is shown the value goes back to -1, so the next menu doesn't show it again.
    Settings().SetInt("NewRank", 5);
    BootToMenu();
    auto* popup = gui->FoundScreen<ScreenPopupNewRank>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowed());
    EXPECT_EQ(Settings().GetInt("NewRank"), -1);
    const int level = engine::FindObjectOfType<MainMenuGame>()->GetExperienceController()->LevelNumber();
    // LevelNumber counts from zero and the texts from one: level 0 reads as rank 1, with "Level 1"
    // and "Level 2" in the top bar. The expected text comes from the experience controller, not
    // from the stored 5.
    EXPECT_EQ(popup->_label->Text(), "Congratulations! You have reached rank " + std::to_string(level + 1) + "!");
    ScreenTop* top = gui->FoundScreen<ScreenTop>();
    EXPECT_EQ(top->_experienceViewer._currentLevel->Text(), "Level " + std::to_string(level + 1));
    EXPECT_EQ(top->_experienceViewer._nextLevel->Text(), "Level " + std::to_string(level + 2));
}

}  // namespace
