// Ids, kills, pause, time modes, callbacks that change the manager, and vanished targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/tween/TweenManager.h"

namespace {

using tween::Ease;
using tween::TimeMode;
using tween::TweenManager;

// Four tweens under three ids: b and c share "fuelEmpty", so one call has to stop both and report
// 2, while d, with id 8, must run on.
TEST(ControlTest, KillByIdOrTargetStopsOnlyTheMatchingTweens) {
    TweenManager tweens;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    int completed = 0;
    const auto count = [&] { ++completed; };
    tweens.To(&a, 1.0f, 1.0f).SetId(7).OnComplete(count);
    tweens.To(&b, 1.0f, 1.0f).SetId("fuelEmpty").SetLoops(-1).OnComplete(count);
    tweens.To(&c, 1.0f, 1.0f).SetId("fuelEmpty").OnComplete(count);
    tweens.To(&d, 1.0f, 1.0f).SetId(8).OnComplete(count);
    // Half the duration, so the kills meet tweens that are already moving.
    tweens.Update(0.5f, 0.5f);

    EXPECT_EQ(tweens.Kill("fuelEmpty"), 2);
    EXPECT_EQ(tweens.Kill(7), 1);
    EXPECT_EQ(tweens.Kill(99), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    // Compared exactly after another full second: a killed tween may not write even once more.
    const float frozen = b;
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(b, frozen);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(completed, 1);  // only d's; a kill without complete calls nothing

    float e = 0.0f;
    float f = 0.0f;
    tweens.To(&e, 1.0f, 1.0f);
    // A tween made from a getter and setter has no address of its own to go by, so SetTarget ties
    // it to e. The next one writes to f by pointer and must survive KillTarget(&e).
    tweens.To<float>([&] { return f; }, [&](float v) { f = v; }, 1.0f, 1.0f).SetTarget(&e);
    tweens.To(&f, 1.0f, 1.0f);
    EXPECT_EQ(tweens.KillTarget(&e), 2);  // the pointer tween and the one tagged with it
    // Null matches nothing and must not act as a wildcard.
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

// Covers a tween that is 0.3 into its run and one still waiting out a delay of 10. Both must land
// on their end values and report completion.
TEST(ControlTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    TweenManager tweens;
    float started = 0.0f;
    float waiting = 5.0f;
    int completed = 0;
    tween::Tween running = tweens.To(&started, 2.0f, 1.0f).OnComplete([&] { ++completed; });
    tweens.To(&waiting, 3.0f, 1.0f).SetDelay(10.0f).SetId(1).OnComplete([&] { ++completed; });
    tweens.Update(0.3f, 0.3f);
    running.Kill(true);
    EXPECT_EQ(started, 2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.Kill(1, true), 1);  // still in its delay: it starts and ends at once
    EXPECT_EQ(waiting, 3.0f);
    EXPECT_EQ(completed, 2);
    // The handle's tween is already finished, so a second completing kill changes nothing and the
    // count stays at 2.
    running.Kill(true);
    EXPECT_EQ(tweens.KillAll(true), 0);
    EXPECT_EQ(completed, 2);
}

TEST(ControlTest, KillAllWithCompleteFinishesSequencesInOrder) {
    TweenManager tweens;
    std::vector<std::string> events;
    float x = 0.0f;
    tween::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.To(&x, 1.0f, 1.0f))
        .AppendCallback([&] { events.push_back("call"); })
        .Append(tweens.To(&x, 2.0f, 1.0f))
        .OnComplete([&] { events.push_back("done"); });
    // No update has run yet, so the kill itself has to play the whole sequence: x passes its first
    // goal, the callback fires, x ends at 2, then completion follows. The result is 1 because the
    // sequence counts as one and its steps are not counted separately.
    EXPECT_EQ(tweens.KillAll(true), 1);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"call", "done"}));
}

TEST(ControlTest, PausedTweensKeepTheirPlace) {
    TweenManager tweens;
    float value = 0.0f;
    tween::Tween t = tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // This half second falls into the pause and must be lost, not made up later: 0.25 before it
    // plus 0.5 after Play gives 0.75.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    t.Play();
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST(ControlTest, GameTimeTweensStandStillWhileGameTimeIsStoppedRealTimeOnesRun) {
    TweenManager tweens;
    float game = 0.0f;
    float real = 0.0f;
    // Update takes the game step first and the real step second. A tween follows game time unless
    // SetUpdate says otherwise.
    tweens.To(&game, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(&real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(TimeMode::Real);
    tweens.Update(0.25f, 0.25f);
    // Five steps of 0 game and 0.1 real time: the real tween goes from 0.25 to 0.75 while the game
    // one stays at 0.25.
    for (int i = 0; i < 5; ++i) tweens.Update(0.0f, 0.1f);  // an advertisement covers the game
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    // The reverse case: game time alone moves, from 0.25 to 0.5.
    tweens.Update(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    tweens.Update(-1.0f, -1.0f);  // a negative step is no step
    EXPECT_FLOAT_EQ(game, 0.5f);
}

TEST(ControlTest, TweensMadeInsideACallbackStartOnTheNextUpdate) {
    TweenManager tweens;
    float first = 0.0f;
    float second = 0.0f;
    tweens.To(&first, 1.0f, 0.5f).OnComplete([&] {
        tweens.To(&second, 1.0f, 1.0f).SetEase(Ease::Linear);
        // The count is 1 and not 2, so the finishing tween has already left it when its completion
        // callback runs.
        EXPECT_EQ(tweens.ActiveCount(), 1);  // the new one counts at once
    });
    tweens.Update(0.5f, 0.5f);
    // The new tween gets no share of the update that created it; the next step of 0.25 is its
    // first and brings it to 0.25.
    EXPECT_EQ(second, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST(ControlTest, KillingInsideCallbacksIsSafe) {
    TweenManager tweens;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int aCompleted = 0;
    int bUpdates = 0;
    // Declared before the lambdas that capture it and filled later, since the tween it names must
    // come after c's in the list.
    tween::Tween tb;
    tween::Tween ta = tweens.To(&a, 1.0f, 1.0f).OnComplete([&] { ++aCompleted; });
    ta.OnUpdate([&] { ta.Kill(); });  // kills itself from its own update
    tweens.To(&c, 1.0f, 1.0f).OnUpdate([&] { tb.Kill(); });  // kills one later in the list
    tb = tweens.To(&b, 1.0f, 1.0f).OnUpdate([&] { ++bUpdates; });
    tweens.Update(0.5f, 0.5f);
    // The tween of c runs first and kills b's in the same update, before b's turn, so b is neither
    // written nor reported.
    EXPECT_EQ(bUpdates, 0);
    EXPECT_EQ(b, 0.0f);
    tweens.Update(0.5f, 0.5f);
    // The first tween killed itself halfway, so the second half second must not bring it to 1 or
    // complete it; c's goes on to its end.
    EXPECT_EQ(aCompleted, 0);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // KillAll from inside a callback, also of tweens made in the same callback.
    float d = 0.0f;
    tweens.To(&d, 1.0f, 1.0f).OnUpdate([&] {
        // Heads for 5 on the same variable. Had it survived the KillAll on the next line, the
        // count would not be 0 afterwards.
        tweens.To(&d, 5.0f, 1.0f);
        tweens.KillAll();
    });
    tweens.Update(0.5f, 0.5f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_LT(d, 1.0f);
}

// A completing kill from the tween's own update callback, asked for twice, must still move the
// value to its end and report completion once.
TEST(ControlTest, CompletingItselfInsideItsOwnCallbackFinishesAfterTheCallback) {
    TweenManager tweens;
    float value = 0.0f;
    int completed = 0;
    tween::Tween t = tweens.To(&value, 4.0f, 1.0f).OnComplete([&] { ++completed; });
    t.OnUpdate([&] {
        t.Kill(true);
        t.Kill(true);
    });
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());

    // Completing a sequence from a callback inside it.
    std::vector<std::string> events;
    tween::Sequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] {
           events.push_back("first");
           // The remaining steps still play although 0.1 of the 1.0 interval has passed: "second"
           // and "done" must follow in order within this one update.
           seq.Kill(true);
       })
        .AppendInterval(1.0f)
        .AppendCallback([&] { events.push_back("second"); })
        .OnComplete([&] { events.push_back("done"); });
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "done"}));
}

TEST(ControlTest, UpdateFromInsideACallbackIsRefused) {
    TweenManager tweens;
    float value = 0.0f;
    engine::ScopedLogCapture log;
    // The inner call comes while the manager is walking its tweens. It must add no time, so value
    // stays at 0.25 after the outer step, and it leaves one log message.
    tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { tweens.Update(0.5f, 0.5f); });
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(log.CountContaining("inside a tween callback"), 1);
}

TEST(ControlTest, AVanishedTargetStopsTheTweenSilently) {
    TweenManager tweens;
    struct Label {
        float alpha = 0.0f;
    };
    auto label = std::make_shared<Label>();
    Label* raw = label.get();
    int calls = 0;
    int writes = 0;
    // Works through a plain pointer that dangles once the label is gone, so the manager has to
    // check the guard before it calls the getter or the setter. The count of writes shows whether
    // it did.
    const auto write = [raw, &writes](float v) {
        raw->alpha = v;
        ++writes;
    };
    tween::Tween t = tweens.To<float>([raw] { return raw->alpha; }, write, 1.0f, 1.0f)
                         .SetGuard(label)  // a shared_ptr owner becomes a weak guard
                         .OnUpdate([&] { ++calls; })
                         .OnComplete([&] { ++calls; });
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(writes, 1);
    calls = 0;
    // Frees the label, as the guard holds no share in it. From here on neither a write nor a
    // callback may happen, completion included.
    label.reset();
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // A paused tween of a vanished target goes too; so does one guarded by a function.
    bool alive = true;
    float value = 0.0f;
    tween::Tween paused = tweens.To(&value, 1.0f, 1.0f).SetGuard([&] { return alive; });
    // The guard is looked at for paused tweens too; otherwise one whose target is gone would stay
    // in the list until someone resumed it.
    paused.Pause();
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    alive = false;
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // The target may go in the tween's own start callback, right before the first write.
    alive = true;
    value = 0.0f;
    // The guard still holds when the tween starts and fails right after, so it must be asked again
    // between the start callback and the first write; value staying at 0 proves it.
    tweens.To(&value, 1.0f, 1.0f).SetGuard([&] { return alive; }).OnStart([&] { alive = false; });
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(ControlTest, AVanishedTargetInsideASequenceStopsOnlyItsTween) {
    TweenManager tweens;
    bool panelAlive = true;
    float panel = 0.0f;
    float other = 0.0f;
    bool done = false;
    tween::Sequence seq = tweens.CreateSequence();
    // The callback and both joined tweens share the same start time, so the guard already fails
    // when the panel's tween would begin.
    seq.AppendCallback([&] { panelAlive = false; })  // the panel is destroyed by an earlier step
        .Join(tweens.To(&panel, 1.0f, 1.0f).SetGuard([&] { return panelAlive; }))
        .Join(tweens.To(&other, 1.0f, 1.0f))
        .OnComplete([&] { done = true; });
    // Four quarter steps make up the full second: the other tween reaches 1 and the sequence
    // completes despite the step that dropped out.
    for (int i = 0; i < 4; ++i) tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(panel, 0.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_TRUE(done);
}

TEST(ControlTest, HandlesOfFinishedTweensAreInertAndManagersAreSeparate) {
    TweenManager mine;
    TweenManager theirs;
    float value = 0.0f;
    tween::Tween t = mine.To(&value, 1.0f, 0.1f);
    // Aims at the same variable from a second manager that is not updated here, so value can reach
    // 1 undisturbed and this tween stays active.
    theirs.To(&value, 9.0f, 10.0f);
    mine.Update(0.1f, 0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
    // Settings on a finished handle are ignored; if the callback were attached and run by the
    // completing kill below, FAIL would report it.
    t.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
    t.Pause();
    t.Kill(true);
    EXPECT_EQ(theirs.ActiveCount(), 1);
    EXPECT_EQ(&TweenManager::Instance(), &TweenManager::Instance());

    tween::Tween copy = t;
    EXPECT_TRUE(copy == t);
    // Copies of a handle are equal even after the tween has ended, and differ from an empty
    // handle.
    EXPECT_FALSE(copy == tween::Tween());
}

// Two calls with the same delay on different clocks. Three steps of 0.1 game time release the
// first, while the second has seen no real time yet.
TEST(ControlTest, DelayedCallRunsOnceAfterItsDelay) {
    TweenManager tweens;
    int calls = 0;
    tweens.DelayedCall(0.3f, [&] { ++calls; });
    tweens.DelayedCall(0.3f, [&] { ++calls; }).SetUpdate(TimeMode::Real);
    tweens.Update(0.1f, 0.0f);
    tweens.Update(0.1f, 0.0f);
    EXPECT_EQ(calls, 0);
    tweens.Update(0.1f, 0.0f);
    EXPECT_EQ(calls, 1);
    // A full second on both clocks releases the real-time call. The total of 2 also shows that the
    // first did not run again.
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
