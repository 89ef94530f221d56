/*
 * Drives simulated cars on a flat street and checks how they settle, accelerate, brake, reverse,
 * corner, crash, coast and boost. Each scene test spawns a car and gives it time to come to rest
 * on its springs. Most then set keys or gamepad axes, step fixed frames and compare the body,
 * wheels and controller with tolerances. Input stays as set until the test changes it, so the
 * order of key calls is part of each script. The steering limit test needs no scene, because it
 * calls a pure function of the car's spec.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/vehicle/PlayerCarController.h"
#include "tests/vehicle/DrivingScene.h"

using namespace vehicle;
using namespace vehicle_test;
using engine::Key;

namespace {

using Driving = DrivingScene;

TEST_F(Driving, CarDroppedOnFlatGroundSettlesOnItsWheelsAndSleeps) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 1.0f, 0.0f});
    Seconds(3.0f);

    const glm::vec3 p = rig.root->GetTransform().Position();
    EXPECT_NEAR(p.y, 0.0f, 0.02f);  // the origin sits on the ground with the springs at rest
    // Equal springs must let the car down without pushing it sideways.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.05f);
    EXPECT_GT(Up(rig).y, 0.999f);
    for (int i = 0; i < 4; ++i) {
        // A wheel resting on ground at height zero has its centre one radius up, and the visible
        // wheel has to follow the collider's pose.
        EXPECT_TRUE(rig.wheels[i]->IsGrounded());
        glm::vec3 wheel;
        glm::quat spin;
        rig.wheels[i]->GetWorldPose(wheel, spin);
        EXPECT_LT(glm::distance(rig.wheelVisuals[i]->GetTransform().Position(), wheel), 1e-4f);
        EXPECT_NEAR(wheel.y, CarSpec{}.wheelRadius, 0.02f);
    }
    Seconds(3.0f);
    EXPECT_TRUE(rig.body->IsSleeping());  // parked cars cost nothing
}

TEST_F(Driving, DefaultCarReachesHundredShiftingUpAndStopsStraightUnderBraking) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, -1500.0f});
    Seconds(1.0f);
    CarPhysics& car = *rig.car;

    // The callback refers to these two locals, so it may fire only while this test body is
    // running.
    int soundCalls = 0;
    float soundLevel = 0.0f;
    car.onEngineSound = [&](float rpm01, float) {
        ++soundCalls;
        soundLevel = rpm01;
    };
    Keys().SetKey(Key::Up, true);
    int lastGear = car.CurrentGear();
    bool gearsRise = true;
    bool revsInRange = true;
    // Speed() is in km/h while ForwardSpeed() is in m/s. The per-frame check runs before each
    // step, and its flags are joined with &&, so a single bad frame fails the test even if later
    // ones are fine.
    const float toHundred = RunUntil([&] { return car.Speed() >= 100.0f; }, 20.0f, [&] {
        gearsRise = gearsRise && car.CurrentGear() >= lastGear;
        lastGear = car.CurrentGear();
        // Revs may dip 10% below the minimum and overshoot the maximum by 3%, which leaves room
        // for gear changes.
        revsInRange = revsInRange && car.EngineRpm() >= 0.9f * car.MinEngineRpm() &&
                      car.EngineRpm() <= 1.03f * car.MaxEngineRpm();
    });
    EXPECT_LT(toHundred, 12.0f);
    EXPECT_GT(toHundred, 5.0f);
    EXPECT_TRUE(gearsRise);
    EXPECT_TRUE(revsInRange);
    EXPECT_GE(car.CurrentGear(), 3);
    EXPECT_FLOAT_EQ(car.ThrottleInput(), 1.0f);
    // The run is known to last over 5 s, and 60 frames a second for 5 s make 300 calls.
    EXPECT_GT(soundCalls, 300);  // every frame
    EXPECT_FLOAT_EQ(soundLevel, car.EngineSoundLevel());
    EXPECT_GT(soundLevel, 0.3f);

    Keys().SetKey(Key::Up, false);
    Keys().SetKey(Key::Down, true);
    const glm::vec3 start = rig.root->GetTransform().Position();
    const float stopping = RunUntil([&] { return car.ForwardSpeed() < 0.1f; }, 10.0f);
    // The brake is let go as soon as the car stands, since holding it longer would put the car
    // into reverse.
    Keys().SetKey(Key::Down, false);
    const glm::vec3 end = rig.root->GetTransform().Position();
    EXPECT_LT(stopping, 5.0f);
    // From 100 km/h, or 27.8 m/s, stopping in 50 m takes a mean 7.7 m/s² and stopping in 30 m
    // takes 12.9, so the two bounds bracket the braking force.
    EXPECT_LT(glm::distance(start, end), 50.0f);  // anti-lock brakes near the tyres' limit
    EXPECT_GT(glm::distance(start, end), 30.0f);
    EXPECT_LT(std::fabs(end.x - start.x), 0.3f);
    // A forward z of 0.999 allows the nose to turn about 2.6 degrees.
    EXPECT_GT(rig.root->GetTransform().Forward().z, 0.999f);
}

TEST_F(Driving, HoldingBrakeAtAStandstillReversesUpToTheReverseLimit) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    Keys().SetKey(Key::Down, true);
    Seconds(8.0f);
    EXPECT_EQ(rig.car->CurrentGear(), -1);
    // This bound is in m/s, so the car must back up faster than 18 km/h; the limit on the next
    // line is in km/h.
    EXPECT_LT(rig.car->ForwardSpeed(), -5.0f);
    EXPECT_LT(rig.car->Speed(), CarSpec{}.reverseSpeedKmh + 3.0f);
    // The brake input still reads as fully pressed although the same key is now driving the car
    // backwards.
    EXPECT_FLOAT_EQ(rig.car->BrakeInput(), 1.0f);

    // The throttle brakes the car first, then drives it forward again.
    Keys().SetKey(Key::Down, false);
    Keys().SetKey(Key::Up, true);
    Seconds(4.0f);
    EXPECT_GE(rig.car->CurrentGear(), 1);
    EXPECT_GT(rig.car->ForwardSpeed(), 5.0f);
}

// A street corner: north along x = 0, then a right turn of radius 15 m round (15, 40) onto
// a street running east along z = 55.
glm::vec3 CornerPath(float s) {
    // The parameter s is the distance in metres along the path, and the quarter circle is about
    // 23.56 m long.
    constexpr float straight = 40.0f;
    constexpr float radius = 15.0f;
    constexpr float arc = 0.5f * 3.14159265f * radius;
    if (s <= straight) return {0.0f, 0.0f, s};
    if (s <= straight + arc) {
        // The angle turned so far runs from 0 at (0, 40) to a right angle at (15, 55), so the arc
        // meets both straights without a gap. For s = 51.78 it is 45 degrees, which gives about
        // (4.4, 50.6).
        const float a = (s - straight) / radius;
        return {radius - radius * std::cos(a), 0.0f, straight + radius * std::sin(a)};
    }
    return {radius + (s - straight - arc), 0.0f, straight + radius};
}

// The gamepad's stick as a human would hold it to get `steer` out of it.
float StickFor(float steer) {
    // Inverts StickResponse by bisection on the size of the request and puts the sign back at the
    // end. This works only while the response never falls as the stick moves outwards.
    const float wanted = std::min(std::fabs(steer), 1.0f);
    // Without this a tiny request would move the stick to the edge of the dead zone instead of
    // leaving it centred.
    if (wanted < 1e-3f) return 0.0f;
    float lo = 0.0f, hi = 1.0f;
    // Thirty halvings shrink the interval to about a billionth. The upper end always satisfies the
    // request, because full stick gives 1 and the request is capped at 1.
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (lo + hi);
        (PlayerCarController::StickResponse(mid) < wanted ? lo : hi) = mid;
    }
    return std::copysign(hi, steer);
}

TEST_F(Driving, TakesANinetyDegreeCityCornerAtModerateSpeedWithoutRollingOver) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, -60.0f});
    Seconds(1.0f);
    // The stick steers only with a connected pad, unless tilt steering is on.
    Keys().SetGamepadConnected(true);
    CarPhysics& car = *rig.car;
    constexpr float cruise = 35.0f / 3.6f;

    float worstOffset = 0.0f;
    float lowestUp = 1.0f;
    float fastestInCorner = 0.0f;
    // Plays the driver once a frame: finds the car's place on the path, aims 7 m further on and
    // turns the errors in direction and speed into stick and trigger values.
    auto drive = [&] {
        const glm::vec3 p = rig.root->GetTransform().Position();
        // Nearest point of the path, then a point 7 m further on.
        float best = 0.0f;
        float bestDistance = 1e9f;
        // The sweep starts at -80 because the car spawns 60 m before the path's origin, on the
        // same straight carried on southwards.
        for (float s = -80.0f; s < 200.0f; s += 0.25f) {
            const glm::vec3 q = s < 0.0f ? glm::vec3(0.0f, 0.0f, s) : CornerPath(s);
            const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z));
            if (d < bestDistance) {
                bestDistance = d;
                best = s;
            }
        }
        // Straying counts only after the run-up, and the corner speed only within the bend, which
        // spans about 40 to 63.5 m.
        if (best > 0.0f) worstOffset = std::max(worstOffset, bestDistance);
        if (best > 40.0f && best < 63.0f) fastestInCorner = std::max(fastestInCorner, car.ForwardSpeed());
        lowestUp = std::min(lowestUp, Up(rig).y);
        const float s = best + 7.0f;
        const glm::vec3 target = s < 0.0f ? glm::vec3(0.0f, 0.0f, s) : CornerPath(s);
        // In the car's own frame, x tells how far to the right the target lies.
        const glm::vec3 local = glm::inverse(rig.root->GetTransform().Rotation()) * (target - p);
        // The circle through the car and the target has curvature 2x/d², and the wheel angle
        // follows from the wheelbase. A target 1 m right and 7 m ahead gives 2/50 = 0.04, a 25 m
        // radius.
        const float angle = glm::degrees(std::atan(2.0f * CarSpec{}.wheelbase * local.x / glm::dot(local, local)));
        // Steering input is a share of the lock allowed at the present speed, so the angle is
        // divided by that lock first.
        Keys().SetGamepadAxis(engine::GamepadAxis::LeftX, StickFor(angle / car.SteerLimit(car.ForwardSpeed())));
        const float error = cruise - car.ForwardSpeed();
        // Full throttle comes at 2.5 m/s below cruise and full brake at about 3.3 m/s above, and
        // the clamps keep the two from acting together.
        Keys().SetGamepadAxis(engine::GamepadAxis::TriggerRight, std::clamp(0.4f * error, 0.0f, 1.0f));
        Keys().SetGamepadAxis(engine::GamepadAxis::TriggerLeft, std::clamp(-0.3f * error, 0.0f, 1.0f));
    };
    RunUntil([&] { return rig.root->GetTransform().Position().x > 45.0f; }, 30.0f, drive);

    const glm::vec3 p = rig.root->GetTransform().Position();
    EXPECT_GT(p.x, 45.0f);
    EXPECT_NEAR(p.z, 55.0f, 1.5f);
    EXPECT_GT(rig.root->GetTransform().Forward().x, 0.97f);
    EXPECT_LT(worstOffset, 1.5f);
    EXPECT_GT(lowestUp, 0.97f);  // leaning a little, nowhere near tipping
    // Guards against passing by crawling: the car must reach about 30 km/h inside the bend.
    EXPECT_GT(fastestInCorner, 0.85f * cruise);
}

TEST_F(Driving, FullSpeedCrashIntoABuildingLeavesTheCarOnTheGround) {
    engine::GameObject* building = engine::GameObject::Create("Building");
    // The box is 20 m deep and centred at z = 60, so its near face stands at z = 50.
    building->GetTransform().SetPosition({0.0f, 10.0f, 60.0f});
    building->AddComponent<physics::BoxCollider>()->SetSize({30.0f, 20.0f, 20.0f});
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    rig.body->SetVelocity({0.0f, 0.0f, CarSpec{}.TopSpeed()});
    Keys().SetKey(Key::Up, true);

    float lowest = 1e9f;
    // The condition never holds, so the throttle presses the car against the wall for the full 10
    // s. Keeping the lowest height catches a brief dip through the ground that the final position
    // would hide.
    RunUntil([] { return false; }, 10.0f, [&] { lowest = std::min(lowest, rig.root->GetTransform().Position().y); });
    Keys().SetKey(Key::Up, false);
    Seconds(4.0f);

    const glm::vec3 p = rig.root->GetTransform().Position();
    EXPECT_GT(lowest, -0.5f);
    EXPECT_LT(p.z, 50.0f);  // in front of the wall, not in it or through it
    EXPECT_GT(p.z, 30.0f);
    EXPECT_GT(p.y, -0.3f);
    EXPECT_LT(p.y, 2.5f);
    EXPECT_LT(glm::length(rig.body->Velocity()), 0.5f);
}

// One change made to the controller before the throttle is held. The pedal is listed apart from
// the motion because a killed engine or a held handbrake stops the car while the input still reads
// 1.
struct ControlCase {
    std::string name;
    std::function<void(PlayerCarController&)> apply;
    bool drives;
    float pedal;  // the throttle input the game reads back
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then show the name instead of raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class Controls : public DrivingScene, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Controls, ThrottleDrivesOnlyWhenTheCarMay) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    // The cast relies on Spawn's default driver being the player.
    auto& car = static_cast<PlayerCarController&>(*rig.car);
    GetParam().apply(car);
    Keys().SetKey(Key::Up, true);
    Seconds(3.0f);

    if (GetParam().drives) EXPECT_GT(car.Speed(), 20.0f);
    else EXPECT_LT(car.Speed(), 0.5f);
    EXPECT_FLOAT_EQ(car.ThrottleInput(), GetParam().pedal);
    EXPECT_LT(std::fabs(rig.root->GetTransform().Position().x), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Controls,
    ::testing::Values(ControlCase{"Free", [](PlayerCarController&) {}, true, 1.0f},
                      ControlCase{"EngineKilled", [](PlayerCarController& c) { c.KillEngine(); }, false, 1.0f},
                      ControlCase{"NoControl", [](PlayerCarController& c) { c.canControl = false; }, false, 0.0f},
                      ControlCase{"HandbrakeHeld", [](PlayerCarController& c) { c.handbrakeHold = true; }, false, 1.0f},
                      ControlCase{"Restarted",
                                  [](PlayerCarController& c) {
                                      // Killing and then starting must leave the car just as able
                                      // to drive as the untouched case.
                                      c.KillEngine();
                                      c.StartEngine();
                                  },
                                  true, 1.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(Driving, KillingTheEngineOnTheMoveLeavesTheCarCoasting) {
    const CarRig rig = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    Keys().SetKey(Key::Up, true);
    Seconds(5.0f);
    // The throttle key stays down, so any drive left in a dead engine would show up in the speed.
    rig.car->KillEngine();
    const float before = rig.car->Speed();
    Seconds(2.0f);
    EXPECT_FALSE(rig.car->IsEngineRunning());
    EXPECT_LT(rig.car->Speed(), before - 1.0f);
    EXPECT_GT(rig.car->Speed(), 0.5f * before);  // coasting, not braking
    EXPECT_LT(rig.car->EngineSoundLevel(), 1e-6f);
}

TEST_F(Driving, NitroBoostsWhileHeldAndDrainsItsReserve) {
    // Both cars answer to the same keys, so the only difference between them is the nitro given to
    // one.
    const CarRig boosted = Spawn(CarSpec{}, {-5.0f, 0.1f, 0.0f});
    const CarRig plain = Spawn(CarSpec{}, {5.0f, 0.1f, 0.0f});
    Seconds(1.0f);
    boosted.car->AddNitro(80.0f);
    // Two fills of 80 would make 160, but the reserve is capped at 100.
    boosted.car->AddNitro(80.0f);
    EXPECT_FLOAT_EQ(boosted.car->NitroReserve(), 100.0f);
    Keys().SetKey(Key::Up, true);
    Seconds(3.0f);  // both at speed, nitro untouched
    EXPECT_FLOAT_EQ(boosted.car->NitroReserve(), 100.0f);

    Keys().SetKey(Key::LeftShift, true);
    const float startBoosted = boosted.car->Speed();
    const float startPlain = plain.car->Speed();
    Seconds(2.0f);
    EXPECT_TRUE(boosted.car->IsNitroActive());
    EXPECT_FALSE(plain.car->IsNitroActive());  // an empty reserve gives nothing
    EXPECT_NEAR(boosted.car->NitroReserve(), 100.0f - 2.0f * CarSpec{}.nitroDrainPerSecond, 1.0f);
    EXPECT_GT(boosted.car->Speed() - startBoosted, (plain.car->Speed() - startPlain) + 10.0f);

    // Shift is still held, so the boost has to end by itself when the reserve reaches zero.
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(boosted.car->NitroReserve(), 0.0f);
    EXPECT_FALSE(boosted.car->IsNitroActive());
    // A negative amount must not push the reserve below zero.
    boosted.car->AddNitro(-10.0f);
    EXPECT_FLOAT_EQ(boosted.car->NitroReserve(), 0.0f);
}

TEST(SteeringLimit, FullLockWhenSlowLessAsTheSpeedGrows) {
    CarPhysics car;  // the limit depends on the CarSpec alone
    const CarSpec spec;
    EXPECT_FLOAT_EQ(car.SteerLimit(0.0f), spec.maxSteerAngle);
    float last = car.SteerLimit(5.0f);
    // Speeds are in m/s here, so 10 to 20 covers 36 to 72 km/h.
    for (float v : {10.0f, 15.0f, 20.0f}) {
        const float lock = car.SteerLimit(v);
        EXPECT_LT(lock, last);
        last = lock;
    }
    EXPECT_GT(car.SteerLimit(60.0f), 1.0f);  // something is always left to steer with
    // Past walking pace, full lock asks for a little more than the tyres give.
    for (float v : {10.0f, 15.0f, 20.0f}) {
        // Sideways acceleration on a circle is v² / r, with r = wheelbase / tan(angle). With a 2.5
        // m wheelbase, 14 degrees at 10 m/s would ask for about 10 m/s².
        const float lateral = v * v * std::tan(glm::radians(car.SteerLimit(v))) / spec.wheelbase;
        EXPECT_GT(lateral, spec.grip * 9.81f);
        EXPECT_LT(lateral, 1.5f * spec.grip * 9.81f);
    }
}

}  // namespace
