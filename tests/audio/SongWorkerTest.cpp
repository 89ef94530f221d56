// Songs made ahead on the sound library's worker thread (ClipLibrary::Prepare).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/ClipLibrary.h"

namespace {

using audio::ClipLibrary;
using audio::ClipRequestPtr;

// These are the songs for which the first test compares the worker's result with the caller's.
const std::vector<std::string> kSongs{audio::clips::kMenuMusic, audio::clips::kDriveMusic1,
                                      audio::clips::kDriveMusic2, audio::clips::kDriveMusic3};

// Waits for the worker; a minute is far beyond any song, so a miss means it never came.
bool WaitReady(const ClipRequestPtr& request) {
    // Polling with a limit lets a worker that never answers fail the test instead of hanging it.
    for (int i = 0; i < 60000 && !request->Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return request->Ready();
}

// Returns a copy, so that the samples can still be compared after the song itself has been let go.
std::vector<std::int16_t> Bytes(const audio::AudioClipPtr& clip) {
    return {clip->Pcm16Samples().begin(), clip->Pcm16Samples().end()};
}

// The counts belong to the library, not to a test, and keep growing while the process runs. The
// tests therefore compare them with a value taken earlier.
int SongsMade() { return ClipLibrary::Songs().madeOnWorker + ClipLibrary::Songs().madeByCallers; }

TEST(SongWorker, MakesEverySongAsTheCallerWouldAndKnowsItsLengthBeforehand) {
    for (const std::string& name : kSongs) {
        SCOPED_TRACE(name);
        const ClipLibrary::SongCounts before = ClipLibrary::Songs();
        const float length = ClipLibrary::LengthSeconds(name);
        EXPECT_EQ(SongsMade(), before.madeOnWorker + before.madeByCallers)
            << "the length is known without making the song";

        ClipRequestPtr request = ClipLibrary::Prepare(name);
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(WaitReady(request));
        ASSERT_NE(request->Clip(), nullptr);
        EXPECT_EQ(request->Clip()->Name(), name);
        // The length given beforehand must match exactly, with no tolerance.
        EXPECT_EQ(request->Clip()->LengthSeconds(), length);
        EXPECT_EQ(ClipLibrary::Get(name), request->Clip()) << "held by the request, so not made again";
        const std::vector<std::int16_t> ahead = Bytes(request->Clip());
        // The request held the only lasting reference to the song. With it gone the library holds
        // none, so the Get below really has to make the song again.
        request.reset();
        EXPECT_EQ(ClipLibrary::Songs().held, 0);

        const auto made = ClipLibrary::Get(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Bytes(made), ahead);
        const ClipLibrary::SongCounts after = ClipLibrary::Songs();
        // One song came from the worker and one from the calling thread, and the sample comparison
        // above shows that the two paths agree.
        EXPECT_EQ(after.madeOnWorker, before.madeOnWorker + 1);
        EXPECT_EQ(after.madeByCallers, before.madeByCallers + 1);
    }
}

// Two requests and a Get overlap here. Whichever thread makes the song, all three must end up with
// the same object, and the total rises by one.
TEST(SongWorker, ASongAskedForTwiceAndTakenMeanwhileIsMadeOnce) {
    const int made = SongsMade();
    const ClipRequestPtr first = ClipLibrary::Prepare(audio::clips::kDriveMusic3);
    const ClipRequestPtr second = ClipLibrary::Prepare(audio::clips::kDriveMusic3);
    // Either made here before the worker gets to it, or waited for while the worker makes it.
    const auto taken = ClipLibrary::Get(audio::clips::kDriveMusic3);
    ASSERT_TRUE(WaitReady(first));
    ASSERT_TRUE(WaitReady(second));
    EXPECT_EQ(first->Clip(), taken);
    EXPECT_EQ(second->Clip(), taken);
    EXPECT_EQ(SongsMade(), made + 1);
    // The count is of songs, not of holders: three pointers to one song give 1.
    EXPECT_EQ(ClipLibrary::Songs().held, 1);
}

TEST(SongWorker, ASongWhoseAskerLetGoIsNotKept) {
    const int made = SongsMade();
    ClipRequestPtr dropped = ClipLibrary::Prepare(audio::clips::kDriveMusic1);
    ClipRequestPtr droppedBeforeItsTurn = ClipLibrary::Prepare(audio::clips::kDriveMusic2);
    // Depending on timing, the worker may have finished this song, be busy with it or not have
    // begun.
    dropped.reset();
    droppedBeforeItsTurn.reset();
    // The worker takes requests in turn: once this one is ready, the others are settled.
    const ClipRequestPtr kept = ClipLibrary::Prepare(audio::clips::kDriveMusic3);
    ASSERT_TRUE(WaitReady(kept));
    EXPECT_EQ(ClipLibrary::Songs().held, 1);
    // Only an upper limit is certain: the kept song is made, and each of the two dropped ones may
    // or may not have been made before it was let go.
    EXPECT_LE(SongsMade(), made + 3);

    // Taken again at this point because the songs above may have changed the count. A rise of one
    // shows that Get had to make the dropped song itself.
    const int byCallers = ClipLibrary::Songs().madeByCallers;
    EXPECT_NE(ClipLibrary::Get(audio::clips::kDriveMusic1), nullptr);
    EXPECT_EQ(ClipLibrary::Songs().madeByCallers, byCallers + 1) << "nothing held the dropped song";
}

TEST(SongWorker, ExitingWhileSongsAreMadeEndsCleanly) {
    // The threadsafe style runs the test program afresh for the child. A plain fork would copy
    // only the calling thread, and the child would lack the worker if an earlier test had already
    // started it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child asks for two songs, sleeps briefly so that the worker can begin, and exits with
    // both requests still held. A hang or a crash during shutdown would keep the exit code from
    // being 0.
    EXPECT_EXIT(
        {
            const ClipRequestPtr making = ClipLibrary::Prepare(audio::clips::kDriveMusic1);
            const ClipRequestPtr waiting = ClipLibrary::Prepare(audio::clips::kDriveMusic2);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::exit(making && waiting ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
