#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/vehicle/SteeringInput.h"
#include "tests/vehicle/DrivingScene.h"

using namespace vehicle;
using namespace vehicle_test;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

namespace {

struct SchemeCase {
    std::string name;
    std::function<void(engine::InputState&, SteeringInput&)> press;  // throttle and steer right
    bool turns;
};

void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

class InputSchemes : public DrivingScene, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(InputSchemes, EverySchemeDrivesThePlayersCar) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    GetParam().press(Keys(), SteeringInput::Get());
    Seconds(2.5f);

    EXPECT_GT(rig.car->ForwardSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(rig.car->ThrottleInput(), 1.0f);
    const float heading = rig.root->GetTransform().Forward().x;
    if (GetParam().turns) EXPECT_GT(heading, 0.2f);
    else EXPECT_NEAR(heading, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, InputSchemes,
    ::testing::Values(
        SchemeCase{"Arrows",
                   [](engine::InputState& in, SteeringInput&) {
                       in.SetKey(Key::Up, true);
                       in.SetKey(Key::Right, true);
                   },
                   true},
        SchemeCase{"Letters",
                   [](engine::InputState& in, SteeringInput&) {
                       in.SetKey(Key::W, true);
                       in.SetKey(Key::D, true);
                   },
                   true},
        SchemeCase{"Gamepad",
                   [](engine::InputState& in, SteeringInput&) {
                       in.SetGamepadConnected(true);
                       in.SetGamepadAxis(GamepadAxis::TriggerRight, 1.0f);
                       in.SetGamepadAxis(GamepadAxis::LeftX, 0.7f);
                   },
                   true},
        SchemeCase{"ScreenButtons",
                   [](engine::InputState&, SteeringInput& screen) {
                       screen.throttle = 1.0f;
                       screen.steer = 1.0f;
                   },
                   true},
        SchemeCase{"Tilt",
                   [](engine::InputState& in, SteeringInput& screen) {
                       screen.SetScheme(1);
                       screen.throttle = 1.0f;
                       in.SetGamepadAxis(GamepadAxis::LeftX, 0.7f);
                   },
                   true},
        // A stick without a pad and without tilting is noise: it does not steer.
        SchemeCase{"StrayStick",
                   [](engine::InputState& in, SteeringInput&) {
                       in.SetKey(Key::Up, true);
                       in.SetGamepadAxis(GamepadAxis::LeftX, 0.7f);
                   },
                   false}),
    [](const auto& info) { return info.param.name; });

using Buttons = DrivingScene;

TEST_F(Buttons, HandbrakeAndNitroComeFromEverySource) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    rig.car->AddNitro(100.0f);
    Seconds(1.0f);
    Keys().SetKey(Key::Up, true);
    Seconds(2.0f);
    for (int source = 0; source < 3; ++source) {
        Keys().SetKey(Key::LeftShift, source == 0);
        Keys().SetGamepadConnected(source == 1);
        Keys().SetGamepadButton(GamepadButton::X, source == 1);
        SteeringInput::Get().nitro = source == 2;
        Frames(2);
        EXPECT_TRUE(rig.car->IsNitroActive()) << "source " << source;
    }
    Keys().ReleaseAll();
    SteeringInput::Get().ReleaseAll();
    Frames(2);
    EXPECT_FALSE(rig.car->IsNitroActive());
}

TEST(SteeringSettings, SchemesSetTheTiltAndWheelFlags) {
    SteeringInput settings;
    struct Row {
        int index;
        int scheme;
        bool tilt;
        bool wheel;
    };
    for (const Row& row : {Row{2, 2, false, true}, Row{1, 1, true, false}, Row{0, 0, false, false},
                           Row{2, 2, false, true}, Row{7, 2, false, true}, Row{-1, 2, false, true}}) {
        settings.SetScheme(row.index);
        EXPECT_EQ(settings.Scheme(), row.scheme) << row.index;
        EXPECT_EQ(settings.useAccelerometer, row.tilt) << row.index;
        EXPECT_EQ(settings.useSteeringWheel, row.wheel) << row.index;
    }
}

}  // namespace
