/*
 * Checks the driving HUD against the state that feeds it: the car's speed, the game mode and
 * state, the mission clock, progress, money and the map's target. The fixture tests set that
 * state, step frames so that animated values can settle, and read labels, sliders and animators
 * back. Pausing is tried both through the HUD and through the back event, and the pause panel and
 * the game state have to change together. The clock text and the placing of the map marker are
 * static functions, tested from tables of values without a scene.
 */
#include <gtest/gtest.h>

#include "game/gui/GUIController.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/screens/Minimap.h"
#include "platform/render/RenderSystem.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/missions/screens/ScreenPause.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "tests/screens/ScreensFixture.h"

using namespace game;

namespace {

class HudTest : public screens_test::ScreensFixture {};

TEST_F(HudTest, SpeedFigureFollowsTheCar) {
    CarView* car = MakeCar();
    ui.hud->InitSpeed(*car);
    struct Case {
        float kmh;
        const char* shown;
    };
    // The label shows the rounded size of the speed without its sign: 87.4 reads 87, 87.6 reads
    // 88, and -12.2 reads 12.
    for (const Case c : {Case{0.0f, "0"}, Case{87.4f, "87"}, Case{87.6f, "88"}, Case{-12.2f, "12"}, Case{241.0f, "241"}}) {
        fake->speed = c.kmh;
        Frames(1);
        EXPECT_EQ(ui.hud->speedText->Text(), c.shown) << c.kmh;
    }
}

// Each mode in a fresh scene: a location never changes its mode.
class HudPanelsTest : public screens_test::ScreensFixture, public ::testing::WithParamInterface<TypeModeEnum> {};

TEST_P(HudPanelsTest, PanelsFollowTheModeAndTheGameState) {
    const bool freeRide = GetParam() == TypeModeEnum::FreeRide;
    gm->SetGameMode(GetParam());
    // Pause comes first so that the step to Game is a real change of state, whatever state the
    // scene began in.
    gm->SetStateGame(StateGameEnum::Pause);
    Frames(30);
    gm->SetStateGame(StateGameEnum::Game);
    Frames(30);
    const ScreenGame& hud = *ui.hud;
    // Animator state 1 means shown and 0 hidden. Speed and pause are shown in both modes tested;
    // timer and progress go with Career, fuel and the map with FreeRide. Comparing against the
    // flag checks that a panel is shown in its own mode and also that it is hidden in the other.
    EXPECT_EQ(hud.speedAnimator->CurrentState(), 1);
    EXPECT_EQ(hud.pauseAnimator->CurrentState(), 1);
    EXPECT_EQ(hud.timerAnimator->CurrentState() == 1, !freeRide);
    EXPECT_EQ(hud.progressAnimator->CurrentState() == 1, !freeRide);
    EXPECT_EQ(hud.fuelAnimator->CurrentState() == 1, freeRide);
    EXPECT_EQ(hud.mapAnimator->CurrentState() == 1, freeRide);
    EXPECT_TRUE(hud.speedAnimator->GetGameObject().ActiveSelf());
    // The map's camera is enabled only together with its panel: off in Career, and off in either
    // mode once the game is paused.
    EXPECT_EQ(hud.GetMinimap()->MapCamera()->IsEnabled(), freeRide);

    gm->SetStateGame(StateGameEnum::Pause);
    Frames(30);
    EXPECT_EQ(hud.speedAnimator->CurrentState(), 0);
    EXPECT_FALSE(hud.speedAnimator->GetGameObject().ActiveSelf());  // shrunk away
    EXPECT_EQ(hud.mapAnimator->CurrentState(), 0);
    EXPECT_FALSE(hud.GetMinimap()->MapCamera()->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, HudPanelsTest, ::testing::Values(TypeModeEnum::FreeRide, TypeModeEnum::Career));

TEST_F(HudTest, TimerBarFollowsTheMissionClock) {
    // Counts the runs of the callback given to InitTimer. It has to run once when a second timer
    // replaces the first and once more when the HUD is destroyed, so no timer is left registered.
    int unregistered = 0;
    ui.hud->InitTimer(20.0f, [&] { ++unregistered; });
    ui::Slider* bar = ui.hud->timerViewer.timerSlider.Get();
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    // The arguments are the seconds left and the limit, so 10 of 20 is half a bar. The bar gets
    // 120 frames to reach it.
    ui.hud->timerViewer.OnTimerChange(10.0f, 20.0f);
    Frames(120);
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-3);
    // The next checkpoint has its own limit; the bar starts full again.
    ui.hud->InitTimer(8.0f, [&] { ++unregistered; });
    EXPECT_EQ(unregistered, 1);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    // 2 of 8 seconds is 0.25 of the new limit; measured against the old limit of 20 it would be
    // 0.1.
    ui.hud->timerViewer.OnTimerChange(2.0f, 8.0f);
    Frames(120);
    EXPECT_NEAR(bar->Value(), 0.25f, 1e-3);
    EXPECT_EQ(ui.hud->timerViewer.timerText->Text(), "0:02");
    // A frame runs before the count is read, so that the destruction can go through.
    engine::Destroy(&ui.hud->GetGameObject());
    Frames(1);
    EXPECT_EQ(unregistered, 2);
}

TEST(TimerClock, ShowsWholeSecondsLeftRoundedUp) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding up keeps 0:00 for the moment when the time is really out: 0.2 still reads 0:01.
    // 59.5 goes up to 60 and carries into the minutes as 1:00, and a negative rest is held at
    // 0:00.
    for (const Case c : {Case{0.0f, "0:00"}, Case{-0.3f, "0:00"}, Case{0.2f, "0:01"}, Case{9.0f, "0:09"},
                         Case{59.5f, "1:00"}, Case{75.0f, "1:15"}, Case{600.0f, "10:00"}}) {
        EXPECT_EQ(TimerViewer::ClockText(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(HudTest, ProgressTextGlidesAndStaysWithinRange) {
    struct Case {
        float progress;
        const char* text;
    };
    // The figure is cut, not rounded, so 99.99 still reads 99% and 100% appears only at the full
    // value. Input outside 0 to 100 is clamped, as with 137 and -5.
    for (const Case c : {Case{0.0f, "0%"}, Case{42.7f, "42%"}, Case{99.99f, "99%"}, Case{100.0f, "100%"},
                         Case{137.0f, "100%"}, Case{-5.0f, "0%"}}) {
        EXPECT_EQ(ProgressViewer::ProgressText(c.progress), c.text) << c.progress;
    }
    ui.hud->InitProgress();
    EXPECT_EQ(ui.hud->progressViewer.progressText->Text(), "0%");
    ui.hud->progressViewer.OnProgressChange(60.0f);
    Frames(1);
    const std::string early = ui.hud->progressViewer.progressText->Text();
    EXPECT_NE(early, "60%");  // it glides rather than jumps
    Frames(200);
    const std::string settled = ui.hud->progressViewer.progressText->Text();
    // The glide may come to rest a hair below 60, and because the text is cut that reads 59%, so
    // both are accepted.
    EXPECT_TRUE(settled == "59%" || settled == "60%") << settled;
    // A value beyond the range must settle at exactly 100%, without the one-point leeway allowed
    // above.
    ui.hud->progressViewer.OnProgressChange(250.0f);
    Frames(200);
    EXPECT_EQ(ui.hud->progressViewer.progressText->Text(), "100%");
}

TEST_F(HudTest, PauseHoldsTheGameAndContinueResumesIt) {
    gm->SetStateGame(StateGameEnum::Game);
    Frames(2);
    // The pause panel, the game state and the stack change within the call, so they are checked
    // before any frame runs; the HUD's panels need frames to animate away.
    ui.hud->Pause();
    ScreenPause* pause = ui.gui->FoundScreen<ScreenPause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsShowed());
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_EQ(ui.gui->CountScreenInStack(), 1);
    Frames(30);
    EXPECT_EQ(ui.hud->speedAnimator->CurrentState(), 0);
    pause->Continue();
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
    EXPECT_FALSE(pause->IsShowed());
    // The HUD is not counted in the stack: the count is back to 0 while the HUD is still shown.
    EXPECT_EQ(ui.gui->CountScreenInStack(), 0);
    EXPECT_TRUE(ui.hud->IsShowed());
    Frames(30);
    EXPECT_EQ(ui.hud->speedAnimator->CurrentState(), 1);
}

TEST_F(HudTest, MoneyCounterRollsToTheNewSum) {
    dm->SetMoney(100);
    Frames(60);
    EXPECT_EQ(ui.hud->moneyViewer._moneyText->Text(), "100");
    // The label rolls from 100 towards 350. One frame later it must not be there yet, and after 60
    // more it must show the exact sum.
    dm->AddMoney(250);
    Frames(1);
    EXPECT_NE(ui.hud->moneyViewer._moneyText->Text(), "350");
    Frames(60);
    EXPECT_EQ(ui.hud->moneyViewer._moneyText->Text(), "350");
}

}  // namespace

namespace {

TEST_F(HudTest, MapCentresOnTheCarAndMarksTheTarget) {
    gm->SetGameMode(TypeModeEnum::FreeRide);
    CarView* car = MakeCar();
    // The car stands away from the origin, so a map that stayed at the world's centre would fail
    // the checks on its position.
    car->GetTransform().SetPosition({100.0f, 2.0f, 50.0f});
    ui.hud->InitSpeed(*car);
    Minimap* map = ui.hud->GetMinimap();
    // The target is 30 m east and 30 m north of the car, close enough for the marker to keep the
    // target's own position.
    std::optional<glm::vec3> target = glm::vec3(130.0f, 0.0f, 80.0f);
    map->targetSource = [&] { return target; };
    gm->SetStateGame(StateGameEnum::Game);
    Frames(30);
    const glm::vec3 eye = map->GetTransform().Position();
    EXPECT_FLOAT_EQ(eye.x, 100.0f);
    EXPECT_FLOAT_EQ(eye.z, 50.0f);
    EXPECT_GT(eye.y, 50.0f);
    EXPECT_TRUE(map->TargetMarker()->ActiveSelf());
    EXPECT_FLOAT_EQ(map->TargetMarker()->GetTransform().Position().x, 130.0f);
    car->GetTransform().SetPosition({-40.0f, 2.0f, 10.0f});
    // Without a target the marker is hidden, but the map goes on following the car in that same
    // frame.
    target.reset();
    Frames(1);
    EXPECT_FLOAT_EQ(map->GetTransform().Position().x, -40.0f);
    EXPECT_FALSE(map->TargetMarker()->ActiveSelf());
}

}  // namespace

namespace {

TEST(MinimapMarker, TargetsOffTheMapSitOnItsRimTowardsThem) {
    const glm::vec3 centre(100.0f, 0.0f, 50.0f);
    const float half = 50.0f;  // 50 m up and down, 100 m to the sides with aspect 2; rims 10 m inside
    struct Case {
        float yaw;  // the heading at the map's top
        glm::vec3 target;
        glm::vec2 expected;  // x, z
        // True once the target is past the map's edge. A target in the 10 m strip between rim and
        // edge is still on the map and keeps its own place.
        bool clamped;
    };
    // At yaw 0 the rims lie 40 m north and south and 90 m east and west, so far east gives x = 100
    // + 90 = 190. The north-east target is (176, 88) away; the side rim would scale that by 0.51
    // and the top rim by 0.45, and the smaller scale gives (80, 40), hence (180, 90). Scaling both
    // parts alike keeps the direction. At yaw 90 the extents swap axes: 40 m along x and 90 m
    // along z.
    for (const Case& c : {Case{0.0f, {120.0f, 0.0f, 60.0f}, {120.0f, 60.0f}, false},     // on the map: on the target
                          Case{0.0f, {1100.0f, 0.0f, 50.0f}, {190.0f, 50.0f}, true},     // far east
                          Case{0.0f, {100.0f, 0.0f, -950.0f}, {100.0f, 10.0f}, true},    // far south
                          Case{0.0f, {276.0f, 0.0f, 138.0f}, {180.0f, 90.0f}, true},     // north-east: the nearer rim wins
                          Case{0.0f, {195.0f, 0.0f, 50.0f}, {195.0f, 50.0f}, false},     // inside the rim's margin: still on it
                          Case{90.0f, {1100.0f, 0.0f, 50.0f}, {140.0f, 50.0f}, true},    // facing east: east is up
                          Case{90.0f, {100.0f, 0.0f, 950.0f}, {100.0f, 140.0f}, true}}) {  // and north to the left
        const Minimap::MarkerPlacement p = Minimap::PlaceMarker(centre, c.target, half, 2.0f, c.yaw, 10.0f);
        EXPECT_NEAR(p.position.x, c.expected.x, 1e-3) << c.yaw << ": " << c.target.x << "," << c.target.z;
        EXPECT_NEAR(p.position.z, c.expected.y, 1e-3) << c.yaw << ": " << c.target.x << "," << c.target.z;
        EXPECT_EQ(p.clamped, c.clamped) << c.yaw << ": " << c.target.x << "," << c.target.z;
    }
}

}  // namespace

namespace {

TEST_F(HudTest, EscapePausesTheDriveThenContinuesIt) {
    gm->SetStateGame(StateGameEnum::Game);
    Frames(2);
    ui::EventSystem* events = ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    // RaiseBack reports whether the event was handled. With no panel open it pauses the game; with
    // the pause panel open, the same event closes it and play resumes.
    EXPECT_TRUE(events->RaiseBack());
    EXPECT_TRUE(ui.gui->FoundScreen<ScreenPause>()->IsShowed());
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_TRUE(events->RaiseBack());
    EXPECT_FALSE(ui.gui->FoundScreen<ScreenPause>()->IsShowed());
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
}

}  // namespace
