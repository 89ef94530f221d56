/*
 * Checks how keys, gamepad, on-screen controls and tilt become throttle, steering and nitro, and
 * how speed limits the steering. Scene tests write to the input state or the shared SteeringInput,
 * step frames so that the controller reads them, then look at its inputs or the car's motion.
 * SteeringInput is global, and the scene resets it before and after each test so that one scheme
 * cannot leak into the next. The remaining tests call the steering curves and scheme settings
 * directly, with no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/vehicle/PlayerCarController.h"
#include "platform/vehicle/SteeringInput.h"
#include "tests/vehicle/DrivingScene.h"

using namespace vehicle;
using namespace vehicle_test;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

namespace {

// One way of driving, given as the input it sets. The callback receives both the engine's input
// and the on-screen one and may use either; a case that must not turn proves that its steering
// source is ignored.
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
    // Input is set once and stays held for all the frames that follow.
    GetParam().press(Keys(), SteeringInput::Get());
    Seconds(2.5f);

    EXPECT_GT(rig.car->ForwardSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(rig.car->ThrottleInput(), 1.0f);
    // The car starts facing along z, so a positive forward x means it turned right; 0.2 is about
    // 11.5 degrees.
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
                       // Without a connected pad the stick would be ignored, as the stray stick
                       // case shows.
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
                       // Scheme 1 turns tilt steering on, and tilt arrives on the same axis as the
                       // left stick, so this case steers with no pad connected.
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
    // The reserve is filled up front, because holding the nitro control does nothing with an empty
    // one.
    rig.car->AddNitro(100.0f);
    Seconds(1.0f);
    Keys().SetKey(Key::Up, true);
    Seconds(2.0f);
    // Each pass switches one source on and the other two off, so nitro still active can only come
    // from the source under test. The three passes take 6 frames, or 0.1 s, and use little of the
    // reserve.
    for (int source = 0; source < 3; ++source) {
        Keys().SetKey(Key::LeftShift, source == 0);
        Keys().SetGamepadConnected(source == 1);
        Keys().SetGamepadButton(GamepadButton::X, source == 1);
        SteeringInput::Get().nitro = source == 2;
        Frames(2);
        EXPECT_TRUE(rig.car->IsNitroActive()) << "source " << source;
    }
    // Keys and on-screen controls are held in separate objects, so both have to be released.
    Keys().ReleaseAll();
    SteeringInput::Get().ReleaseAll();
    Frames(2);
    EXPECT_FALSE(rig.car->IsNitroActive());
}

using KeyboardSteering = DrivingScene;

// One fixed step a frame at 60 Hz: a held key reaches its lock in 1 / steerSpeed (0.25 s),
// eased at the start, and lets go in a fraction of that.
TEST_F(KeyboardSteering, BuildsUpEasedAndLetsGoFaster) {
    // The car stands still, where the keyboard gets the full lock, so the input shows the build-up
    // over time alone.
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    auto& car = static_cast<PlayerCarController&>(*rig.car);
    Keys().SetKey(Key::Right, true);
    Frames(3);  // 0.05 s
    EXPECT_GT(car.SteerInput(), 0.0f);
    // A steady build-up would already be at 0.05 / 0.25 = 0.2 here, so staying under 0.15 shows
    // the soft start.
    EXPECT_LT(car.SteerInput(), 0.15f);  // a tap barely turns the wheels
    Frames(5);  // 0.13 s
    EXPECT_GT(car.SteerInput(), 0.35f);
    EXPECT_LT(car.SteerInput(), 0.7f);
    Frames(4);  // 0.2 s
    EXPECT_LT(car.SteerInput(), 1.0f);
    Frames(3);  // 0.25 s
    // The 3 + 5 + 4 + 3 frames make 15, exactly 0.25 s at 60 Hz.
    EXPECT_FLOAT_EQ(car.SteerInput(), 1.0f);  // standing: the whole lock

    Keys().SetKey(Key::Right, false);
    Frames(2);
    EXPECT_GT(car.SteerInput(), 0.3f);  // let go smoothly, not snapped back
    Frames(4);  // 0.1 s after the release
    // Six frames bring the input from 1 to 0, so letting go runs at 10 per second or more, against
    // 4 per second on average when building up.
    EXPECT_FLOAT_EQ(car.SteerInput(), 0.0f);

    // Straight over to the other side: through the middle at the letting-go pace, then out.
    Keys().SetKey(Key::Right, true);
    // Twenty frames exceed the 15 needed, so the reversal starts from full right lock.
    Frames(20);
    Keys().SetKey(Key::Right, false);
    Keys().SetKey(Key::Left, true);
    // At the build-up pace of 4 per second the input would still be at 0.6 after these 0.1 s, so a
    // negative value proves the faster pace through the middle.
    Frames(6);
    EXPECT_LT(car.SteerInput(), 0.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(car.SteerInput(), -1.0f);
}

TEST(KeyboardSteerLock, FallsWithSpeedButNeverBelowWhatTheTyresUse) {
    const PlayerCarController car;  // the lock depends on the CarSpec alone
    const CarSpec spec;
    // Bounds on the lock at one speed; equal bounds pin it to an exact value, as at 0 and 15 km/h.
    struct Row {
        float kmh;
        float low;   // degrees
        float high;
    };
    for (const Row& row : {Row{0.0f, spec.maxSteerAngle, spec.maxSteerAngle}, Row{15.0f, spec.maxSteerAngle, spec.maxSteerAngle},
                           Row{20.0f, 17.0f, 24.0f}, Row{30.0f, 12.0f, 16.0f}, Row{50.0f, 5.0f, 10.0f},
                           Row{120.0f, 1.4f, 0.25f * spec.maxSteerAngle}}) {
        const float lock = car.KeyboardSteerLock(row.kmh);
        EXPECT_GE(lock, row.low) << row.kmh << " km/h";
        EXPECT_LE(lock, row.high) << row.kmh << " km/h";
        // KeyboardSteerLock takes km/h and SteerLimit takes m/s, hence the division by 3.6. The
        // small margin absorbs float rounding.
        EXPECT_LE(lock, car.SteerLimit(row.kmh / 3.6f) + 1e-4f) << row.kmh << " km/h";
    }
    float last = car.KeyboardSteerLock(15.0f);
    // The table checks single speeds; this sweep makes sure the lock never rises anywhere between
    // them.
    for (float kmh = 20.0f; kmh <= 200.0f; kmh += 10.0f) {
        EXPECT_LE(car.KeyboardSteerLock(kmh), last) << kmh << " km/h";
        last = car.KeyboardSteerLock(kmh);
    }
    // At speed the tyres set the lock: a held key there turns as hard as they allow.
    EXPECT_FLOAT_EQ(car.KeyboardSteerLock(120.0f), car.SteerLimit(120.0f / 3.6f));
}

// A speed to hold, and the range of turning expected within one second at that speed.
struct TurnCase {
    float kmh;
    float minYaw;  // degrees per second with the key held
    float maxYaw;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.kmh << " km/h"; }

class HeldKeyTurn : public DrivingScene, public ::testing::WithParamInterface<TurnCase> {};

// Calm in a narrow street, still turning on an open road.
TEST_P(HeldKeyTurn, TurnsAsHardAsTheSpeedAllows) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, -1500.0f});
    Seconds(1.0f);
    const float speed = GetParam().kmh / 3.6f;
    // Setting the velocity directly skips the run-up, so the test measures steering and not
    // acceleration.
    rig.body->SetVelocity({0.0f, 0.0f, speed});
    Frames(1);
    Keys().SetKey(Key::Right, true);
    float turned = 0.0f;
    float lastHeading = 0.0f;
    // Heading in degrees, zero along z and growing to the right.
    const auto heading = [&] {
        const glm::vec3 f = rig.root->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    // The first 30 frames let the steering build up and the turn settle. The heading after them is
    // the baseline, and the other 60 frames last one second, so the degrees summed are also
    // degrees per second.
    for (int frame = 0; frame < 90; ++frame) {
        // Hold the speed with the throttle key, as a driver would.
        Keys().SetKey(Key::Up, rig.car->ForwardSpeed() < speed);
        Frames(1);
        if (frame == 29) lastHeading = heading();
        if (frame >= 30) {
            float step = heading() - lastHeading;
            // The heading jumps at half a turn: from 179 to -179 the raw step is -358, and adding
            // 360 gives the true 2 degrees.
            if (step > 180.0f) step -= 360.0f;
            if (step < -180.0f) step += 360.0f;
            turned += step;
            lastHeading = heading();
        }
    }
    // Shows that the speed held up during the turn, to within 24 km/h at 120.
    EXPECT_NEAR(rig.car->Speed(), GetParam().kmh, 0.2f * GetParam().kmh);
    EXPECT_GT(turned, GetParam().minYaw);  // one second of turning, the key held from the start
    EXPECT_LT(turned, GetParam().maxYaw);
    EXPECT_GT(Up(rig).y, 0.95f);
}

// Test names may hold only letters, digits and underscores; the cast to int keeps the decimal
// point out and gives 20kmh.
INSTANTIATE_TEST_SUITE_P(Speeds, HeldKeyTurn,
                         ::testing::Values(TurnCase{20.0f, 25.0f, 60.0f}, TurnCase{120.0f, 10.0f, 40.0f}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.kmh)) + "kmh"; });

TEST(StickResponse, DeadZoneSoftCentreAndFullAtTheEnd) {
    struct Row {
        float axis;
        float low;
        float high;
    };
    // A push of 0.1 lies in the dead zone, 0.56 gives no more than 0.3 for fine control near the
    // centre, and 1.5 is held at 1.
    for (const Row& row : {Row{0.0f, 0.0f, 0.0f}, Row{0.1f, 0.0f, 0.0f}, Row{0.3f, 0.05f, 0.09f},
                           Row{0.56f, 0.2f, 0.3f}, Row{1.0f, 1.0f, 1.0f}, Row{1.5f, 1.0f, 1.0f}}) {
        EXPECT_GE(PlayerCarController::StickResponse(row.axis), row.low) << row.axis;
        EXPECT_LE(PlayerCarController::StickResponse(row.axis), row.high) << row.axis;
        EXPECT_FLOAT_EQ(PlayerCarController::StickResponse(-row.axis), -PlayerCarController::StickResponse(row.axis));
    }
    float last = 0.0f;
    // The curve must never fall, which the corner test's search for a stick position also depends
    // on.
    for (float a = 0.12f; a <= 1.0f; a += 0.02f) {
        EXPECT_GE(PlayerCarController::StickResponse(a), last) << a;
        last = PlayerCarController::StickResponse(a);
    }
}

TEST(SteeringSettings, SchemesSetTheTiltAndWheelFlags) {
    // A local object, so the shared settings are left alone.
    SteeringInput settings;
    struct Row {
        int index;
        int scheme;
        bool tilt;
        bool wheel;
    };
    // The rows run in order on the same object, so each scheme must also clear the flags of the
    // one before. The invalid 7 and -1 come after a valid 2 and must leave scheme 2 in place;
    // clamping -1 to 0 would fail.
    for (const Row& row : {Row{2, 2, false, true}, Row{1, 1, true, false}, Row{0, 0, false, false},
                           Row{2, 2, false, true}, Row{7, 2, false, true}, Row{-1, 2, false, true}}) {
        settings.SetScheme(row.index);
        EXPECT_EQ(settings.Scheme(), row.scheme) << row.index;
        EXPECT_EQ(settings.useAccelerometer, row.tilt) << row.index;
        EXPECT_EQ(settings.useSteeringWheel, row.wheel) << row.index;
    }
}

}  // namespace
