/*
 * Drives the game's small helpers one at a time: value smoothers, a manually ticked timer, delayed
 * calls, coloured logging, rounding and shuffling. Most tests feed a helper a fixed input and
 * compare its output step by step, so the expected lists double as worked examples of its
 * arithmetic. The smoothers and the timer advance only when a test calls their update method,
 * whereas delayed calls and log counts go through the running engine, which is why the fixture
 * loads an empty scene first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "game/core/DebugLogger.h"
#include "game/core/Extensions.h"
#include "game/core/Invoker.h"
#include "game/core/MathfExt.h"
#include "game/core/SmoothChangers.h"
#include "game/core/TimerBehaviour.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class UtilitiesTest : public testing_support::GameFixture {
protected:
    UtilitiesTest() { LoadEmptyScene(); }
};

TEST_F(UtilitiesTest, SmoothIntegersStepByAFifthAndSnap) {
    SmoothIntChanger c;
    c.Init(0);
    c.SetNewValue(100);
    // Each step adds a fifth of the remaining gap, cut to a whole number but at least 1: 0 + 100/5
    // = 20, then 20 + 80/5 = 36, then 36 + 64/5 = 48. A gap of 2 is closed in one step, so 98 goes
    // straight to 100.
    std::vector<int> seen;
    while (c.UpdateValue()) seen.push_back(c.CurValue());
    EXPECT_EQ(seen, (std::vector<int>{20, 36, 48, 58, 66, 72, 77, 81, 84, 87, 89, 91, 92, 93, 94, 95, 96, 97, 98, 100}));

    SmoothInt64Changer d;
    d.Init(10);
    d.SetNewValue(7);
    std::vector<std::int64_t> down;
    while (d.UpdateValue()) down.push_back(d.CurValue());
    // Downwards the same rule holds: a gap of 3 gives the minimum step, 10 to 9, and the gap of 2
    // left then closes at once.
    EXPECT_EQ(down, (std::vector<std::int64_t>{9, 7}));
}

TEST_F(UtilitiesTest, SmoothFloatApproachesWithoutSnapping) {
    SmoothFloatChanger f;
    f.Init(0.0f);
    f.SetNewValue(1.0f);
    ASSERT_TRUE(f.UpdateValue());
    EXPECT_FLOAT_EQ(f.CurValue(), 1.0f / 15.0f);
    for (int i = 0; i < 100; ++i) f.UpdateValue();
    // If each step covers a fifteenth of what is left, 101 updates leave (14/15)^101, about
    // 0.00094, just inside the tolerance.
    EXPECT_NEAR(f.CurValue(), 1.0f, 1e-3);
    f.Init(0.5f);
    // Init moves the current value and the target together, so nothing is left to approach.
    EXPECT_FALSE(f.UpdateValue());
}

TEST_F(UtilitiesTest, BackTimerReportsEachStepThenEndsWithZero) {
    std::vector<float> updates;
    std::vector<bool> ends;
    TimerBehaviour t(1.0f, [&](bool ok) { ends.push_back(ok); }, [&](float v) { updates.push_back(v); }, true);
    t.UpdateTimer(0.4f);
    EXPECT_TRUE(updates.empty());  // not started
    t.Init(1.0f, true, true);
    // Two updates more than the timer needs: 1.0 falls to 0.6, 0.2 and -0.2, and the fourth step
    // reports exactly 0 and ends. The last two must report nothing.
    for (int i = 0; i < 6; ++i) t.UpdateTimer(0.4f);
    ASSERT_EQ(updates.size(), 4u);
    EXPECT_NEAR(updates[0], 0.6f, 1e-6);
    EXPECT_NEAR(updates[1], 0.2f, 1e-6);
    EXPECT_NEAR(updates[2], -0.2f, 1e-6);
    EXPECT_EQ(updates[3], 0.0f);
    EXPECT_EQ(ends, std::vector<bool>{true});
    t.TimeEnd();
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

TEST_F(UtilitiesTest, ForwardTimerEndsNearItsTargetAndTheStopwatchNever) {
    int endsA = 0;
    float last = 0.0f;
    TimerBehaviour t(0.5f, [&](bool) { ++endsA; }, [&](float v) { last = v; }, false);
    t.Init(0.5f, false, true);
    for (int i = 0; i < 40; ++i) t.UpdateTimer(0.1f);
    EXPECT_EQ(endsA, 1);
    // The tolerance is about half a step of 0.1, so the end may fall just before or just after the
    // target.
    EXPECT_NEAR(last, 0.5f, 0.051f);

    int endsB = 0;
    TimerBehaviour watch(TimerBehaviour::kStopwatch, [&](bool) { ++endsB; }, nullptr, false);
    watch.Init(TimerBehaviour::kStopwatch, false, true);
    for (int i = 0; i < 10000; ++i) watch.UpdateTimer(0.1f);
    EXPECT_EQ(endsB, 0);
    // Adding 0.1f ten thousand times gathers rounding error, hence the wide tolerance.
    EXPECT_NEAR(watch.GetTime(), 1000.0f, 0.5f);
}

TEST_F(UtilitiesTest, DelayedCallsRunOnRealTimeOnceEvenWhilePaused) {
    Frames(2);  // past the first frame, where game time still reads 0
    int calls = 0;
    Invoker::InvokeDelayed([&] { ++calls; }, 0.5f);
    Time::SetTimeScale(0.0f);
    // At 60 frames a second 0.5 s is 30 frames, so 29 is just short and two more are past it. Game
    // time stands still at scale 0.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
    // A call queued from inside a delayed call waits for the next frame.
    Invoker::InvokeDelayed([&] { Invoker::InvokeDelayed([&] { ++calls; }, 0.0f); }, 0.0f);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(UtilitiesTest, ColouredLoggerWrapsInTags) {
    EXPECT_EQ(DebugLogger::Wrap("Finish Fail", Color::Red()), "<color=#FF0000>Finish Fail</color>");
    DebugLogger::Log("Need ShowRateUS", Color::Green());
    EXPECT_EQ(LogCount("<color=#00FF00>Need ShowRateUS</color>"), 1);
    EXPECT_EQ(DebugLogger::Wrap("x", Color::Magenta()), "<color=#FF00FF>x</color>");
    // Channels are rounded, not cut: 0.5 * 255 = 127.5 gives 80 in hex, and 0.25 * 255 = 63.75
    // gives 40. Alpha is left out of the tag.
    EXPECT_EQ(DebugLogger::Wrap("x", {0.5f, 0.25f, 1.0f, 1.0f}), "<color=#8040FF>x</color>");
}

TEST_F(UtilitiesTest, RoundingTakesHalvesToEven) {
    EXPECT_EQ(MathfExt::RoundBy(25.0f, 10.0f), 20);
    EXPECT_EQ(MathfExt::RoundBy(35.0f, 10.0f), 40);
    EXPECT_EQ(MathfExt::CeilBy(21.0f, 10.0f), 30);
    EXPECT_EQ(MathfExt::FloorBy(29.0f, 10.0f), 20);
    // The float versions multiply by the second argument first: 0.125 * 100 = 12.5, whose even
    // neighbour is 12, giving 0.12.
    EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(0.125f, 100.0f), 0.12f);
    EXPECT_FLOAT_EQ(MathfExt::CeilFloatBy(0.121f, 100.0f), 0.13f);
}

TEST_F(UtilitiesTest, ShufflesArePermutationsAndUniform) {
    engine::Random::InitState(7);
    std::vector<int> counts(4, 0);
    for (int round = 0; round < 4000; ++round) {
        std::vector<int> v{0, 1, 2, 3};
        UtilityDG::Shuffle(v);
        auto copy = Extensions::Shuffle(v);
        std::sort(copy.begin(), copy.end());
        // The copy is made from the already shuffled v, so this check covers both shuffles.
        ASSERT_EQ(copy, (std::vector<int>{0, 1, 2, 3}));
        ++counts[v[0]];
    }
    // A fair shuffle puts each value first about 1000 times in 4000, with a standard deviation
    // near 27, so 150 is a generous margin.
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
    EXPECT_EQ(Extensions::GetIndexes(std::vector<char>{'a', 'b', 'c'}), (std::vector<int>{0, 1, 2}));
    const auto pairs = Extensions::Enumerated(std::vector<std::string>{"x", "y"});
    EXPECT_EQ(pairs[1].item, "y");
    EXPECT_EQ(pairs[1].index, 1);
}

}  // namespace
