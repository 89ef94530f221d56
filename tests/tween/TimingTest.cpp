// Timing contract of single tweens: duration, delay, start capture, completion, value types.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenManager.h"

namespace {

using tween::Ease;
using tween::TweenManager;

// Exact landing matters because code waiting for OnComplete counts on the target already holding
// its end value, and on being called a single time.
TEST(TimingTest, StepsAddingUpToTheDurationLandOnTheEndValueAndCompleteOnce) {
    struct Case {
        float duration;
        float step;
        int steps;
    };
    // The products match the durations only on paper: sixty float additions of 1/60 need not give
    // precisely 1. Completion must still fall on the last listed step, neither one earlier nor one
    // later.
    const Case cases[] = {{0.3f, 0.1f, 3}, {1.0f, 1.0f / 60.0f, 60}, {0.2f, 0.05f, 4}, {2.5f, 0.1f, 25},
                          {0.25f, 0.25f, 1}, {1.0f / 3.0f, 1.0f / 30.0f, 10}};
    // OutBack runs past the end value and comes back, and InOutExpo is almost flat near its end,
    // so neither being close to the end nor having passed it may be taken for completion.
    for (const Ease ease : {Ease::Linear, Ease::InOutExpo, Ease::OutBack}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tween::EaseName(ease)) + " duration " + std::to_string(c.duration));
            TweenManager tweens;
            // Interpolating from 0.1 to 0.7 in float may miss 0.7 by a rounding error, so the
            // exact comparison below needs the end value itself to be written on the last step.
            float value = 0.1f;
            int completed = 0;
            tweens.To(&value, 0.7f, c.duration).SetEase(ease).OnComplete([&] { ++completed; });
            // Stops one step short. In the single-step case the loop body does not run, and the
            // checks below then show that creating a tween neither moves its target nor completes
            // it.
            for (int i = 0; i < c.steps - 1; ++i) tweens.Update(c.step, c.step);
            EXPECT_NE(value, 0.7f);
            EXPECT_EQ(completed, 0);
            EXPECT_EQ(tweens.ActiveCount(), 1);
            tweens.Update(c.step, c.step);
            EXPECT_EQ(value, 0.7f);
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(tweens.ActiveCount(), 0);
            // Stands in for other code reusing the variable after the tween is over.
            value = 5.0f;
            tweens.Update(c.step, c.step);
            EXPECT_EQ(value, 5.0f);  // a finished tween leaves its target alone
            EXPECT_EQ(completed, 1);
        }
    }
}

TEST(TimingTest, VectorColourAndRotationTweensEndExactly) {
    TweenManager tweens;
    glm::vec2 pos(-3.1f, 7.7f);
    glm::vec3 scale(0.0f);
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    // The quaternion constructor takes w first, so this is the identity rotation.
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec2 endPos(12.3f, -0.9f);
    const glm::vec3 endScale(1.1f, 0.3f, 2.0f);
    const glm::vec4 endColour(0.2f, 0.4f, 0.6f, 0.0f);
    const glm::quat endRotation = glm::angleAxis(glm::radians(123.0f), glm::normalize(glm::vec3(1, 2, 3)));
    tweens.To(&pos, endPos, 0.5f).SetEase(Ease::OutCubic);
    tweens.To(&scale, endScale, 0.5f).SetEase(Ease::InOutExpo);
    tweens.To(&colour, endColour, 0.5f).SetEase(Ease::InOutSine);
    tweens.To(&rotation, endRotation, 0.5f).SetEase(Ease::OutBack);
    for (int i = 0; i < 5; ++i) tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(pos, endPos);
    EXPECT_EQ(scale, endScale);
    EXPECT_EQ(colour, endColour);
    // Equality compares components, although q and -q are the same rotation, so the tween must
    // finish on the very quaternion it was given, even after the overshoot of OutBack.
    EXPECT_EQ(rotation, endRotation);
}

TEST(TimingTest, MidwayValuesFollowTheEase) {
    TweenManager tweens;
    float linear = 0.0f;
    float outQuad = 0.0f;
    glm::vec4 colour(0.0f);
    tweens.To(&linear, 10.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(&outQuad, 10.0f, 1.0f).SetEase(Ease::OutQuad);
    tweens.To(&colour, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(linear, 5.0f);
    // OutQuad(0.5) is 0.75, hence 7.5 where the linear tween is at 5.
    EXPECT_FLOAT_EQ(outQuad, 7.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
}

TEST(TimingTest, DefaultEaseIsTheDocumentedOne) {
    TweenManager tweens;
    float value = 0.0f;
    tweens.To(&value, 1.0f, 1.0f);
    tweens.Update(0.25f, 0.25f);
    // Compared against the constant rather than a number, so this checks that an unset ease means
    // DefaultEase and holds whichever curve that names.
    EXPECT_FLOAT_EQ(value, tween::Evaluate(tween::DefaultEase, 0.25f));
}

TEST(TimingTest, DelayLeavesTheTargetAloneAndTheStartIsReadWhenItEnds) {
    TweenManager tweens;
    float source = 1.0f;
    int writes = 0;
    int started = 0;
    int completed = 0;
    // The setter counts its calls, which shows that nothing is written during the delay; comparing
    // values alone would miss a write of the same value.
    tweens.To<float>([&] { return source; }, [&](float v) { source = v; ++writes; }, 3.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++started; })
        .OnComplete([&] { ++completed; });
    tweens.Update(0.2f, 0.2f);
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(started, 0);
    source = 2.0f;  // changed during the delay: this is where the tween starts from
    tweens.Update(0.1f, 0.1f);  // the delay has passed exactly
    EXPECT_EQ(started, 1);
    // The tween starts in this update with no time left over, so progress is 0 and the value is
    // the start just read. Had it been read at creation, this would be 1.
    EXPECT_EQ(source, 2.0f);
    tweens.Update(0.5f, 0.5f);
    // Halfway from the captured 2 to 3.
    EXPECT_FLOAT_EQ(source, 2.5f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(source, 3.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
}

TEST(TimingTest, OneLargeStepJumpsToTheEndAndCompletesOnce) {
    TweenManager tweens;
    float value = 0.0f;
    int updates = 0;
    int completed = 0;
    tweens.To(&value, 4.0f, 0.3f).SetDelay(0.2f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    // One step covers the 0.2 delay and the 0.3 duration together. OnUpdate runs once per manager
    // update, not once per stretch of time crossed.
    tweens.Update(10.0f, 10.0f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 1);
}

TEST(TimingTest, ExplicitStartZeroDurationAndRelativeEnds) {
    TweenManager tweens;
    float fromTo = 100.0f;
    float instant = 0.0f;
    float relative = 2.0f;
    int instantDone = 0;
    tweens.FromTo(&fromTo, 0.8f, 1.1f, 0.8f).SetEase(Ease::Linear);
    tweens.To(&instant, 9.0f, 0.0f).OnComplete([&] { ++instantDone; });
    tweens.To(&relative, 3.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    // Even a step of zero does work: FromTo writes its explicit start over the 100, and a tween
    // without duration reaches its end and completes.
    tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(fromTo, 0.8f);
    EXPECT_EQ(instant, 9.0f);
    EXPECT_EQ(instantDone, 1);
    tweens.Update(0.4f, 0.4f);
    // Half of the 0.8 duration: 0.8 + 0.3 * 0.5 = 0.95.
    EXPECT_FLOAT_EQ(fromTo, 0.95f);
    tweens.Update(0.6f, 0.6f);
    EXPECT_EQ(fromTo, 1.1f);
    // SetRelative makes the given 3 an offset from the start value, so the end is 2 + 3.
    EXPECT_EQ(relative, 5.0f);
}

TEST(TimingTest, RotationsTakeTheShortestWayUnlessTurnedByEulerAngles) {
    TweenManager tweens;
    glm::quat slerped(1.0f, 0.0f, 0.0f, 0.0f);
    glm::quat needle(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z(0.0f, 0.0f, 1.0f);
    tweens.To(&slerped, glm::angleAxis(glm::radians(270.0f), z), 1.0f).SetEase(Ease::Linear);
    // Euler angles are interpolated as numbers, which keeps turns beyond 180 degrees that a
    // quaternion end value alone cannot express.
    tweens.RotateEuler([&] { return needle; }, [&](const glm::quat& q) { needle = q; }, glm::vec3(0, 0, 270), 1.0f)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    // 270 degrees the short way is -90, so halfway is -45; through the angles it is 135.
    EXPECT_NEAR(std::abs(glm::dot(slerped, glm::angleAxis(glm::radians(-45.0f), z))), 1.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 or -1 when they are the same rotation, so abs
    // accepts either sign.
    EXPECT_NEAR(std::abs(glm::dot(needle, glm::angleAxis(glm::radians(135.0f), z))), 1.0f, 1e-5f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(needle, glm::angleAxis(glm::radians(270.0f), z))), 1.0f, 1e-5f);

    // The start angle is read in [0, 360): from 200 degrees to 220 is a 20 degree turn.
    needle = glm::angleAxis(glm::radians(200.0f), z);
    tweens.RotateEuler([&] { return needle; }, [&](const glm::quat& q) { needle = q; }, glm::vec3(0, 0, 220), 1.0f)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    // Read as -160 degrees, the same start would make a turn of 380 degrees with its halfway point
    // at 30.
    EXPECT_NEAR(std::abs(glm::dot(needle, glm::angleAxis(glm::radians(210.0f), z))), 1.0f, 1e-5f);
}

TEST(TimingTest, MisuseMakesNoTweenAndSaysSo) {
    TweenManager tweens;
    float* nowhere = nullptr;
    const tween::Tween a = tweens.To(nowhere, 1.0f, 1.0f);
    // A missing getter is refused like a null target. The caller still gets a handle, and asking
    // it IsActive simply gives false.
    const tween::Tween b = tweens.To<float>(nullptr, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
