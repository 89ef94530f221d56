/*
 * Runs the free-ride map, the distance label beside the timer and the settings screen as live
 * objects and checks what they show. The map tests set a target, bring the game up through a
 * shared helper, step frames, and read the marker, the arrow and the rotation back from the scene.
 * The target reaches the map through a callback, so a test can move it and see the result one
 * frame later. The settings test presses Enter on focused buttons and then compares the stored
 * values, the marks and the focus.
 */
#include <gtest/gtest.h>

#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenSetting.h"
#include "game/missions/screens/Minimap.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/navigation/GuidanceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "tests/screens/ScreensFixture.h"

using namespace game;

namespace {

class GuidanceScreensTest : public screens_test::ScreensFixture {
protected:
    // The map in free ride, centred on a car at the origin facing `heading` degrees.
    Minimap* FreeRideMap(float heading) {
        // The mode, the car and the target callback are all in place before the Game state is set;
        // the thirty frames after it let the HUD settle before anything is measured.
        gm->SetGameMode(TypeModeEnum::FreeRide);
        CarView* car = MakeCar();
        car->GetTransform().SetPositionAndRotation({0.0f, 2.0f, 0.0f}, engine::EulerToQuat({0.0f, heading, 0.0f}));
        ui.hud->InitSpeed(*car);
        Minimap* map = ui.hud->GetMinimap();
        // The callback captures the fixture, not the value, so it returns whatever target holds at
        // the moment of the call.
        map->targetSource = [this] { return target; };
        gm->SetStateGame(StateGameEnum::Game);
        Frames(30);
        return map;
    }
    // Drops the height: the y of the returned pair is the world z, which these tests treat as
    // north.
    glm::vec2 MarkerXZ(const Minimap& map) const {
        const glm::vec3 p = map.TargetMarker()->GetTransform().Position();
        return {p.x, p.z};
    }

    std::optional<glm::vec3> target;
};

TEST_F(GuidanceScreensTest, MapHoldsAnOffMapTargetOnItsEdgeWithAnArrowTowardsIt) {
    target = glm::vec3(40.0f, 0.0f, 60.0f);
    Minimap* map = FreeRideMap(0.0f);
    EXPECT_GE(map->halfSize * 2.0f, 250.0f);  // enough of the city to plan a turn
    ASSERT_TRUE(map->TargetMarker()->ActiveSelf());
    // A map at least 250 m across reaches 125 m or more from the car, so (40, 60) is on it and the
    // marker sits right on the target.
    EXPECT_NEAR(MarkerXZ(*map).x, 40.0f, 1e-3f);
    EXPECT_NEAR(MarkerXZ(*map).y, 60.0f, 1e-3f);
    EXPECT_FALSE(map->TargetArrow()->ActiveSelf());

    target = glm::vec3(-300.0f, 0.0f, 900.0f);  // far north-west, off the map
    Frames(1);
    // The car is at the origin, so the marker's coordinates are also its offsets from the map's
    // centre.
    const glm::vec2 held = MarkerXZ(*map);
    EXPECT_LT(std::max(std::fabs(held.x), std::fabs(held.y)), map->halfSize);
    EXPECT_GT(held.y, map->halfSize * 0.7f);  // at the top edge
    EXPECT_NEAR(held.x / held.y, -300.0f / 900.0f, 1e-3f);  // on the way to the target
    ASSERT_TRUE(map->TargetArrow()->ActiveSelf());
    const glm::vec3 arrowAt = map->TargetArrow()->GetTransform().Position();
    // A dot product of 1 between unit vectors means that the step from marker to arrow points the
    // same way as the step from marker to target.
    const glm::vec2 out = glm::normalize(glm::vec2(arrowAt.x, arrowAt.z) - held);
    EXPECT_NEAR(glm::dot(out, glm::normalize(glm::vec2(-300.0f, 900.0f) - held)), 1.0f, 1e-3f);
}

TEST_F(GuidanceScreensTest, MapTurnsWithTheCarUnlessNorthIsKeptUp) {
    target = glm::vec3(900.0f, 0.0f, 0.0f);  // straight ahead of a car facing +X
    Minimap* map = FreeRideMap(90.0f);
    EXPECT_NEAR(map->Yaw(), 90.0f, 1e-3f);
    // The map object's local up axis is the top of the picture. At a yaw of 90 degrees it lies
    // along world +X, the car's heading.
    const glm::vec3 up = map->GetTransform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);  // the map's top
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_GT(MarkerXZ(*map).x, map->halfSize * 0.7f);  // at the top edge, ahead of the car
    EXPECT_NEAR(MarkerXZ(*map).y, 0.0f, 1e-3f);

    // The setting changes while the map is showing and has to take effect on the next frame. The
    // target still lies towards +X; only the side of the picture it falls on is different.
    GuidanceSettings::SetMapNorthUp(true);
    Frames(1);
    EXPECT_EQ(map->Yaw(), 0.0f);
    const glm::vec3 north = map->GetTransform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(north.z, 1.0f, 1e-4f);
    EXPECT_GT(MarkerXZ(*map).x, map->halfSize * 0.7f);  // now at the right edge
}

TEST_F(GuidanceScreensTest, DistanceBesideTheTimerInMetresThenKilometres) {
    struct Case {
        float metres;
        const char* text;
    };
    // Below a kilometre the figure goes to the nearest ten metres, so 346 gives 350. 996 would
    // round to 1000 and therefore already reads 1.0 km; from there on one decimal is kept.
    for (const Case c : {Case{0.0f, "0 m"}, Case{346.0f, "350 m"}, Case{994.0f, "990 m"}, Case{996.0f, "1.0 km"},
                         Case{1249.0f, "1.2 km"}, Case{12680.0f, "12.7 km"}}) {
        EXPECT_EQ(TimerViewer::DistanceText(c.metres), c.text) << c.metres;
    }
    std::optional<float> distance = 352.0f;
    ui.hud->targetDistance = [&] { return distance; };
    Frames(1);
    EXPECT_EQ(ui.hud->timerViewer.distanceText->Text(), "350 m");
    // With no distance the label must be emptied, not left on the last figure.
    distance.reset();
    Frames(1);
    EXPECT_EQ(ui.hud->timerViewer.distanceText->Text(), "");
}

TEST_F(GuidanceScreensTest, SettingsChooseTheRibbonAndTheMapFromTheKeyboard) {
    ui.gui->HideScreen<ScreenFakeLoading>();  // the task's start would have run the cover
    ui.gui->ShowScreen<ScreenSetting>(false);
    auto* settings = ui.gui->FoundScreen<ScreenSetting>();
    ASSERT_TRUE(settings->IsShowed());
    Frames(20);
    // Stored defaults: the ribbon on, the map turning with the car.
    EXPECT_FALSE(settings->_ribbonOnButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(settings->_ribbonOnMark->ActiveSelf());
    EXPECT_TRUE(settings->_mapRotateMark->ActiveSelf());
    ::ui::EventSystem* events = ::ui::EventSystem::Current();
    // Only the choice not in force has an active button; the one in force shows its mark instead.
    ASSERT_TRUE(events->IsFocusable(*settings->_ribbonOffButton.Get()));
    ASSERT_TRUE(events->IsFocusable(*settings->_mapNorthButton.Get()));

    // The pressed button goes inactive, so the focus has to pass to the button of the opposite
    // choice, given in focusAfter.
    struct Step {
        Ref<::ui::Button> press;
        Ref<::ui::Button> focusAfter;
        std::string_view key;
        int stored;
    };
    // The order matters: turning the ribbon off brings back the On button that the second step
    // presses.
    for (const Step& s : {Step{settings->_ribbonOffButton, settings->_ribbonOnButton, GuidanceSettings::RouteRibbonKey, 0},
                          Step{settings->_ribbonOnButton, settings->_ribbonOffButton, GuidanceSettings::RouteRibbonKey, 1},
                          Step{settings->_mapNorthButton, settings->_mapRotateButton, GuidanceSettings::MapNorthUpKey, 1}}) {
        events->SetFocus(s.press.Get());
        PressKey(engine::Key::Enter);
        // The fallback of -1 differs from both expected values, so a key that was never written
        // cannot pass as 0.
        EXPECT_EQ(Settings().GetInt(s.key, -1), s.stored) << s.key;
        EXPECT_FALSE(s.press->GetGameObject().ActiveSelf());
        EXPECT_EQ(events->Focused(), s.focusAfter.Get()) << s.key;
    }
    EXPECT_TRUE(settings->_mapNorthMark->ActiveSelf());
    EXPECT_FALSE(settings->_mapRotateMark->ActiveSelf());
    EXPECT_TRUE(GuidanceSettings::MapNorthUp());
    EXPECT_TRUE(GuidanceSettings::RouteRibbon());
}

}  // namespace
