/*
 * Checks when coroutines owned by a component resume and when they end. Each test starts one or
 * more routines, on the fixture's Host or on a component of its own, then steps frames and looks
 * at variables the routine changes. Those variables are passed by reference and live in the test
 * body, so they must outlast the routine that uses them. Frames last 1/60 s, which turns waits in
 * seconds into frame counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public testing_support::EngineFixture {
protected:
    RoutineTest() {
        LoadEmptyScene();
        host = GameObject::Create("host")->AddComponent<Host>();
        Frames(1);  // past the zero-length first frame
    }
    Host* host = nullptr;
};

// Counts before each wait and sets -1 at the end. With 3 frames the counter reads 1 at the start,
// then 2, 3 and -1 after the following frames.
Routine CountFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        co_await NextFrame{};
    }
    counter = -1;
}

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    int counter = 0;
    const RoutineHandle h = host->StartRoutine(CountFrames(counter, 3));
    EXPECT_EQ(counter, 1);
    Frames(1);
    EXPECT_EQ(counter, 2);
    Frames(2);
    EXPECT_EQ(counter, -1);
    EXPECT_FALSE(Eng().Routines().IsRunning(h));
    EXPECT_EQ(Eng().Routines().ActiveCount(), 0u);
}

Routine Wait(bool& done, bool real, float seconds) {
    if (real) {
        co_await WaitRealSeconds(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    done = true;
}

TEST_F(RoutineTest, GameSecondsStopWithTheTimeScaleRealSecondsDoNot) {
    bool game = false, real = false;
    host->StartRoutine(Wait(game, false, 0.5f));
    host->StartRoutine(Wait(real, true, 0.5f));
    Time::SetTimeScale(0.0f);
    // 40 frames are about 0.67 s of real time, enough for the real wait, while game time stands
    // still.
    Frames(40);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1.0f);
    // 29 frames give 0.483 s and 31 give 0.517 s. Skipping a check at exactly 30 keeps float
    // rounding from deciding the result.
    Frames(29);
    EXPECT_FALSE(game);
    Frames(2);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsOneFrame) {
    bool done = false;
    host->StartRoutine(Wait(done, false, 0.0f));
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

Routine Until(bool& flag, bool& done) {
    co_await WaitUntil([&] { return flag; });
    done = true;
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false, done = false;
    host->StartRoutine(Until(flag, done));
    Frames(5);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

// Lives inside the coroutine's frame, so its count shows that the frame was really destroyed and
// not just left suspended.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Routine Forever(int& ticks, int& destroyed) {
    Guard g{&destroyed};
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StoppingDisablingOrDestroyingTheOwnerEndsRoutinesAndRunsDestructors) {
    int ticks = 0, destroyed = 0;
    RoutineHandle h = host->StartRoutine(Forever(ticks, destroyed));
    host->StopRoutine(h);
    EXPECT_EQ(destroyed, 1);

    host->StartRoutine(Forever(ticks, destroyed));
    host->GetGameObject().SetActive(false);
    // The routine ends inside SetActive, with no frame run in between.
    EXPECT_EQ(destroyed, 2);
    host->GetGameObject().SetActive(true);  // routines do not come back
    Frames(3);
    EXPECT_EQ(destroyed, 2);

    ticks = 0;
    host->StartRoutine(Forever(ticks, destroyed));
    Destroy(&host->GetGameObject());
    Frames(1);
    EXPECT_EQ(destroyed, 3);
    Frames(2);
    EXPECT_EQ(ticks, 2);  // the start and the frame of the destroy
    EXPECT_EQ(Eng().Routines().ActiveCount(), 0u);
}

// Takes a pointer to the handle because the handle exists only once StartRoutine returns. The
// first wait guarantees that it has been assigned before it is read.
Routine StopsItself(Host* host, RoutineHandle* self, int& after) {
    co_await NextFrame{};
    host->StopRoutine(*self);
    // The routine is still running when it is stopped, so it carries on to this wait and is never
    // resumed from it.
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    int after = 0;
    RoutineHandle h;
    h = host->StartRoutine(StopsItself(host, &h, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Eng().Routines().ActiveCount(), 0u);
}

Routine EndOfFrameTwice(std::vector<std::uint64_t>& frames) {
    co_await EndOfFrame{};
    frames.push_back(Time::FrameCount());
    co_await EndOfFrame{};
    frames.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, EndOfFrameResumesThisFrameThenTheNext) {
    std::vector<std::uint64_t> frames;
    // The number of the frame about to run, in which Starter's Start launches the routine.
    const auto start = Time::FrameCount() + 1;
    struct Starter : Component {
        std::vector<std::uint64_t>* frames;
        void Start() override { StartRoutine(EndOfFrameTwice(*frames)); }
    };
    // The pointer can be set after AddComponent because Start does not run until the next frame.
    GameObject::Create("s")->AddComponent<Starter>()->frames = &frames;
    Frames(2);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{start, start + 1}));
}

}  // namespace
