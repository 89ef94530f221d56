/*
 * Checks the easing functions at three levels: the limits that hold for every curve, hand-worked
 * points on particular curves, and the mapping between eases and their names. AllEases drives the
 * shared checks, so an ease is covered once it is listed there. The name checks also count log
 * messages, because ParseEase returns a valid ease even for a bad name and only the log tells the
 * two apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/tween/Ease.h"

namespace {

using tween::Ease;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // The count is pinned so that an ease missing from the list fails here instead of slipping
    // past the loop.
    ASSERT_EQ(tween::AllEases().size(), 31u);
    for (const Ease ease : tween::AllEases()) {
        SCOPED_TRACE(std::string(tween::EaseName(ease)));
        EXPECT_EQ(tween::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(tween::Evaluate(ease, 1.0f), 1.0f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(tween::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(tween::Evaluate(ease, 2.0f), 1.0f);
        // Close to the ends the curve is close to the end values (a wrong branch of a
        // piecewise curve shows up here).
        EXPECT_NEAR(tween::Evaluate(ease, 1e-5f), 0.0f, 0.01f);
        // The tolerance leaves room for steep ends: InCirc is still about sqrt(2 * 1e-5) = 0.0045
        // short of 1 here.
        EXPECT_NEAR(tween::Evaluate(ease, 1.0f - 1e-5f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, KnownPointsOfTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is in its first half, 2 * 0.25^2 = 0.125; InOutCubic at 0.75 is in its
    // second, 1 - (2 * 0.25)^3 / 2 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},         {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(tween::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesFallBackToLinearWithOneWarning) {
    for (const Ease ease : tween::AllEases()) EXPECT_EQ(tween::TryParseEase(tween::EaseName(ease)), ease);
    EXPECT_EQ(tween::ParseEase("InOutExpo"), Ease::InOutExpo);
    EXPECT_FALSE(tween::TryParseEase("inoutexpo").has_value());

    engine::ScopedLogCapture log;
    EXPECT_EQ(tween::ParseEase("OutWobble"), Ease::Linear);
    EXPECT_EQ(tween::ParseEase("OutWobble"), Ease::Linear);
    EXPECT_EQ(tween::ParseEase(""), Ease::Linear);
    EXPECT_EQ(log.CountContaining("\"OutWobble\""), 1);
    EXPECT_EQ(log.CountContaining("\"\""), 1);
    // Two messages in all: one for OutWobble, whose second parse stays silent, and one for the
    // empty name.
    EXPECT_EQ(log.CountContaining("InOutBack"), 2);  // the message lists the valid names
}

}  // namespace
