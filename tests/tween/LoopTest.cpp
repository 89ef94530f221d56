/*
 * Drives looping tweens through a TweenManager by hand-fed time steps and checks the value at pass
 * boundaries, the completion count and whether the tween is still alive. Restart and Yoyo differ
 * in what a boundary means: Restart jumps back to the start value, while Yoyo turns round where it
 * stands. Endless loops have no last pass, so only Kill can complete them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/TweenManager.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::TweenManager;

struct Probe {
    float value = 0.0f;
    int completed = 0;
};

TEST(LoopTest, RestartPlaysEveryPassFromTheStart) {
    TweenManager tweens;
    Probe p;
    const tween::Tween t = tweens.To(&p.value, 1.0f, 1.0f)
                               .SetEase(Ease::Linear)
                               .SetLoops(3, LoopType::Restart)
                               .OnComplete([&] { ++p.completed; });
    EXPECT_FLOAT_EQ(t.TotalDuration(), 3.0f);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    tweens.Update(1.0f, 1.0f);  // 1.25: second pass
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    tweens.Update(0.75f, 0.75f);  // exactly 2.0: start of the third pass
    // A boundary belongs to the pass that begins there, so the value is the start, not the 1.0 the
    // second pass was heading for. The steps 0.25, 1.0 and 0.75 add up exactly in binary, which
    // allows an exact comparison.
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(p.completed, 0);
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(LoopTest, YoyoGoesThereAndBackAndEndsWhereTheLastPassEnds) {
    for (const int passes : {2, 3}) {
        SCOPED_TRACE(passes);
        TweenManager tweens;
        Probe p;
        p.value = 2.0f;
        tweens.To(&p.value, 6.0f, 0.5f)
            .SetEase(Ease::InOutQuad)
            .SetLoops(passes, LoopType::Yoyo)
            .OnComplete([&] { ++p.completed; });
        tweens.Update(0.5f, 0.5f);
        EXPECT_EQ(p.value, 6.0f);
        tweens.Update(0.125f, 0.125f);  // a quarter of the way back
        // The way back applies the ease to its own progress: InOutQuad(0.25) = 0.125, so the value
        // is 6 - 4 * 0.125 = 5.5.
        EXPECT_FLOAT_EQ(p.value, 6.0f - 4.0f * tween::Evaluate(Ease::InOutQuad, 0.25f));
        for (int i = 0; i < 3; ++i) tweens.Update(0.125f, 0.125f);
        EXPECT_EQ(p.value, 2.0f);
        // At 1.0 s two passes are over, which ends the first case; with three passes this is only
        // a turning point.
        EXPECT_EQ(p.completed, passes == 2 ? 1 : 0);
        for (int i = 0; i < 4; ++i) tweens.Update(0.125f, 0.125f);
        // The finished two-pass tween no longer moves, while the three-pass one runs forward again
        // and ends at 6.
        EXPECT_EQ(p.value, passes == 2 ? 2.0f : 6.0f);
        EXPECT_EQ(p.completed, 1);
    }
}

TEST(LoopTest, EndlessLoopsNeverCompleteUntilKilledWithComplete) {
    TweenManager tweens;
    Probe p;
    // The fuel warning: a fade from opaque to clear, restarting from opaque for ever.
    p.value = 1.0f;
    tween::Tween t = tweens.To(&p.value, 0.0f, 0.5f)
                         .SetEase(Ease::InOutSine)
                         .SetLoops(-1, LoopType::Restart)
                         .OnComplete([&] { ++p.completed; });
    EXPECT_TRUE(std::isinf(t.TotalDuration()));
    for (int i = 0; i < 6000; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);  // 100 s, 200 passes
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(p.completed, 0);
    // Thousands of float steps do not add up exactly. A sum just short of the boundary must still
    // count as the new pass, or the value would be near 0.
    EXPECT_NEAR(p.value, 1.0f, 1e-3f);  // back at the start of a pass
    tweens.Update(0.125f, 0.125f);
    EXPECT_NEAR(p.value, 1.0f - tween::Evaluate(Ease::InOutSine, 0.25f), 1e-3f);
    t.Kill(true);
    EXPECT_EQ(p.value, 0.0f);  // the end of the pass it was in
    EXPECT_EQ(p.completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(LoopTest, EndlessYoyoKeepsSwinging) {
    TweenManager tweens;
    Probe p;
    tweens.To(&p.value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Passes count from 0, so even ones run forward and odd ones back: 10.25 gives 0.25, and 11.25
    // gives 1 - 0.25 = 0.75.
    tweens.Update(10.25f, 10.25f);  // pass 10 (forward)
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    tweens.Update(1.0f, 1.0f);  // pass 11 (back)
    EXPECT_FLOAT_EQ(p.value, 0.75f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

}  // namespace
