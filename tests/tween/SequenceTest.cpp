/*
 * Builds sequences of tweens, intervals and callbacks and checks where each item lands in time,
 * what the targets hold at chosen moments and in which order callbacks fire. Most cases share one
 * fixed timeline and step it finely, in one jump, or through Restart and Yoyo loops. The rest
 * cover child delays, real-time updates, refused changes and nesting. A sequence takes over the
 * tweens given to it, and its layout can be changed only until it first runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/tween/TweenManager.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::TimeMode;
using tween::TweenManager;

// A small timeline used by several cases: x goes 0 -> 1 -> 3, y moves together with the second
// move, a callback sits between, and z is inserted at 0.5.
struct Timeline {
    // Declared first, so it is destroyed last, after the values and the sequence handle. The
    // tweens hold the addresses of x, y and z and the callbacks hold this, so a Timeline must stay
    // where it was built.
    TweenManager tweens;
    float x = 0.0f;
    float y = 10.0f;
    float z = 0.0f;
    std::vector<std::string> events;
    tween::Sequence seq;

    Timeline() {
        seq = tweens.CreateSequence();
        // The resulting layout: x to 1 over 0 to 1, z over 0.5 to 1, the callback at 1, the
        // interval over 1 to 1.5, x to 3 over 1.5 to 2.5, and y over 1.5 to 2. Join starts with
        // the item appended before it, and Insert takes an absolute time.
        seq.Append(Linear(tweens.To(&x, 1.0f, 1.0f)).OnComplete([this] { events.push_back("x1"); }))
            .AppendCallback([this] { events.push_back("call"); })
            .AppendInterval(0.5f)
            .Append(Linear(tweens.To(&x, 3.0f, 1.0f)).OnComplete([this] { events.push_back("x2"); }))
            .Join(Linear(tweens.To(&y, 20.0f, 0.5f)).OnComplete([this] { events.push_back("y"); }))
            .Insert(0.5f, Linear(tweens.To(&z, 1.0f, 0.5f)).OnComplete([this] { events.push_back("z"); }));
        seq.OnComplete([this] { events.push_back("done"); });
    }
    // Linear easing keeps the expected values in proportion to time, so they can be worked out by
    // hand.
    static tween::Tween Linear(tween::Tween t) { return t.SetEase(Ease::Linear); }
    // The same step is fed as game time and as real time, so the update mode makes no difference
    // here.
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) tweens.Update(dt, dt);
    }
};

TEST(SequenceTest, AppendJoinInsertPlaceItemsAndAddUpTheLength) {
    Timeline t;
    EXPECT_FLOAT_EQ(t.seq.Duration(), 2.5f);  // 1 + interval 0.5 + 1; the join is shorter
    EXPECT_EQ(t.tweens.ActiveCount(), 1);     // the children belong to the sequence now

    t.Step(0.25f, 3);  // 0.75
    EXPECT_FLOAT_EQ(t.x, 0.75f);
    EXPECT_FLOAT_EQ(t.z, 0.5f);
    EXPECT_EQ(t.y, 10.0f);
    t.Step(0.25f, 2);  // 1.25: in the interval
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.z, 1.0f);
    t.Step(0.25f, 2);  // 1.75: second move started at 1.5, from where the first ended
    // At 1.75 the second move is a quarter done, 1 + 2 * 0.25 = 1.5, while the shorter y move is
    // already half done.
    EXPECT_FLOAT_EQ(t.x, 1.5f);
    EXPECT_FLOAT_EQ(t.y, 15.0f);
    t.Step(0.25f, 3);  // 2.5
    EXPECT_EQ(t.x, 3.0f);
    EXPECT_EQ(t.y, 20.0f);
    // With small steps the callbacks follow the end times. x1 and z both end at 1.0, where x1
    // comes first because it started earlier, and y ends at 2.0, before x2 at 2.5.
    EXPECT_EQ(t.events, (std::vector<std::string>{"x1", "z", "call", "y", "x2", "done"}));
    EXPECT_EQ(t.tweens.ActiveCount(), 0);
}

TEST(SequenceTest, OneLargeStepRunsEverythingInStartOrder) {
    Timeline t;
    t.Step(100.0f);
    EXPECT_EQ(t.x, 3.0f);
    EXPECT_EQ(t.y, 20.0f);
    EXPECT_EQ(t.z, 1.0f);
    // One jump finishes the items one after another in start order, so x2 now precedes y: both
    // start at 1.5 and x2 was added first. Compare the finely stepped order, where y ends sooner.
    EXPECT_EQ(t.events, (std::vector<std::string>{"x1", "z", "call", "x2", "y", "done"}));
}

TEST(SequenceTest, RestartLoopsRewindValuesAndFireCallbacksEachPass) {
    Timeline t;
    t.seq.SetLoops(2, LoopType::Restart);
    EXPECT_FLOAT_EQ(t.seq.TotalDuration(), 5.0f);
    t.Step(0.5f, 6);  // 3.0: half a second into the second pass
    EXPECT_FLOAT_EQ(t.x, 0.5f);
    // The second move has not begun in this pass, so y must be back at 10 rather than keep the 20
    // it reached in the first.
    EXPECT_EQ(t.y, 10.0f);
    EXPECT_EQ(t.z, 0.0f);
    t.Step(0.5f, 4);
    EXPECT_EQ(t.x, 3.0f);
    EXPECT_EQ(std::count(t.events.begin(), t.events.end(), "call"), 2);
    EXPECT_EQ(std::count(t.events.begin(), t.events.end(), "x2"), 2);
    EXPECT_EQ(std::count(t.events.begin(), t.events.end(), "done"), 1);
}

TEST(SequenceTest, YoyoPlaysBackRestoringValuesWithoutCallbacks) {
    Timeline t;
    t.seq.SetLoops(3, LoopType::Yoyo);
    t.Step(0.25f, 10);  // the end of the first pass
    // The sequence's own completion is not among these events, since two passes are still to come.
    const auto forwardEvents = t.events.size();
    t.Step(0.25f, 3);  // 0.75 back: the second move is at 1.75 again
    EXPECT_FLOAT_EQ(t.x, 1.5f);
    EXPECT_FLOAT_EQ(t.y, 15.0f);
    t.Step(1.25f);  // at 0.5 in one step: the later move gives way first
    // Both moves write x. Undoing the later one last would leave x at its start value of 1 instead
    // of 0.5.
    EXPECT_FLOAT_EQ(t.x, 0.5f);
    EXPECT_EQ(t.y, 10.0f);
    EXPECT_EQ(t.z, 0.0f);
    t.Step(0.25f, 2);  // back at the start
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.events.size(), forwardEvents);  // nothing fired on the way back
    t.Step(0.25f, 10);  // the third pass forward fires again
    EXPECT_EQ(t.x, 3.0f);
    // Once in each forward pass, the first and the third.
    EXPECT_EQ(std::count(t.events.begin(), t.events.end(), "call"), 2);
    EXPECT_EQ(t.events.back(), "done");
}

TEST(SequenceTest, ChildDelaysCountInTheLayout) {
    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
    tween::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.To(&a, 1.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear))
        .Append(tweens.To(&b, 1.0f, 1.0f).SetEase(Ease::Linear));
    // The delay takes up room in the layout: 0.5 + 1 + 1. The second tween therefore starts at 1.5
    // and is halfway at 2.0.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(a, 0.0f);
    tweens.Update(1.5f, 1.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST(SequenceTest, ToastFadesOnRealTimeWhileGameTimeStands) {
    TweenManager tweens;
    float alpha = 0.0f;
    bool hidden = false;
    tween::Sequence toast = tweens.CreateSequence();
    toast.Append(tweens.To(&alpha, 1.0f, 0.2f))
        .AppendInterval(0.8f)
        .Append(tweens.To(&alpha, 0.0f, 0.2f))
        .OnComplete([&] { hidden = true; });
    // The mode set on the sequence governs its children too: they were made with the default mode,
    // and game time stays at zero throughout.
    toast.SetUpdate(TimeMode::Real);
    tweens.Update(0.0f, 0.1f);
    tweens.Update(0.0f, 0.1f);
    EXPECT_EQ(alpha, 1.0f);
    for (int i = 0; i < 10; ++i) tweens.Update(0.0f, 0.1f);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_TRUE(hidden);
}

TEST(SequenceTest, RefusesTweensThatAlreadyRunAndChangesAfterItStarted) {
    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
    const tween::Tween running = tweens.To(&a, 1.0f, 1.0f);
    tweens.Update(0.1f, 0.1f);
    tween::Sequence seq = tweens.CreateSequence();
    seq.AppendInterval(1.0f);
    const tween::Tween fresh = tweens.To(&b, 1.0f, 1.0f);
    engine::ScopedLogCapture log;
    // Two refusals, one for a tween that has already been updated and one for the sequence itself.
    // The chain goes on after the first, so a refused Append still returns a usable sequence.
    seq.Append(running).Append(seq);
    EXPECT_EQ(log.CountContaining("tween:"), 2);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // This first update starts the sequence, which closes it to further items.
    tweens.Update(0.1f, 0.1f);
    seq.Append(fresh);
    EXPECT_EQ(log.CountContaining("tween:"), 3);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    EXPECT_TRUE(running.IsActive());  // a refused tween carries on by itself
    EXPECT_TRUE(fresh.IsActive());
}

TEST(SequenceTest, NestedSequencesAndEndlessChildrenPlayOnce) {
    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
    tween::Sequence inner = tweens.CreateSequence();
    inner.Append(tweens.To(&a, 1.0f, 0.5f)).Append(tweens.To(&a, 2.0f, 0.5f));
    tween::Sequence outer = tweens.CreateSequence();
    engine::ScopedLogCapture log;
    outer.Append(inner).Append(tweens.To(&b, 1.0f, 1.0f).SetLoops(-1));
    EXPECT_EQ(log.CountContaining("endless"), 1);
    // The inner sequence lasts 0.5 + 0.5 = 1, and the endless child is cut to a single pass of 1;
    // otherwise the outer one could never finish.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    for (int i = 0; i < 20; ++i) tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
