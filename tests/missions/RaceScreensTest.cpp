#include <gtest/gtest.h>

#include "game/gui/GUIController.h"
#include "game/missions/RaceScreenBinding.h"
#include "game/missions/screens/LocationInterface.h"
#include "game/missions/screens/ScreenFail.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/missions/screens/ScreenStartRace.h"
#include "game/missions/screens/ScreenWin.h"
#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

// A career mission with the location's real race screens bound to the mission controller.
class RaceScreensTest : public MissionFixture {
protected:
    RaceScreensTest() {
        screens = BuildLocationInterface();
        BindRaceScreens(*missionController, screens);
        Frames(1);
    }
    LocationInterface screens;
};

TEST_F(RaceScreensTest, CountdownThenCheckpointsThenTheWinScreen) {
    StartLocation(TypeModeEnum::Career, 0);
    ASSERT_NE(screens.startRace, nullptr);
    // The loading cover comes first, then the countdown.
    EXPECT_FALSE(screens.startRace->IsShowed());
    ASSERT_TRUE(RunUntil([&] { return screens.startRace->IsShowed(); }, 120));
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Pause);
    EXPECT_FLOAT_EQ(screens.hud->timerViewer.TimeEnd(), 30.0f);
    // The countdown's three steps end with the race start.
    ASSERT_TRUE(RunUntil([&] { return gm->CurrentStateGame() == StateGameEnum::Game; }, 600));
    EXPECT_TRUE(Current()->RaceStarted());
    EXPECT_FALSE(Fake()->handbrake);
    EXPECT_EQ(screens.hud->currentTypeRace(), TypeRaceEnum::TimeAttack);

    ReachCheckpoint();
    EXPECT_FLOAT_EQ(screens.hud->timerViewer.TimeEnd(), 20.0f);
    Seconds(3.0f);
    ReachCheckpoint();
    EXPECT_TRUE(screens.win->IsShowed());
    EXPECT_FALSE(screens.fail->IsShowed());
    ASSERT_TRUE(screens.win->CurrentMission());
    EXPECT_EQ(screens.win->CurrentMission()->_idMission, 0);  // read before the progress is recorded: the one just played
    EXPECT_NEAR(screens.win->timePlayer(), 3.0f, 0.05f);
}

TEST_F(RaceScreensTest, TimeOutShowsTheFailScreen) {
    StartLocation(TypeModeEnum::Career, 0);
    ASSERT_TRUE(RunUntil([&] { return gm->CurrentStateGame() == StateGameEnum::Game; }, 600));
    Seconds(31.0f);
    EXPECT_TRUE(screens.fail->IsShowed());
    EXPECT_FALSE(screens.win->IsShowed());
}

}  // namespace
}  // namespace missions_test
