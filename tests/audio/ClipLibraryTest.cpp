/*
 * Checks the clips that the library makes by name. One parameterised test runs over all the names
 * the library lists and looks at length, level and the ends of each clip. The other tests cover
 * how long clips live: an effect stays in the library once made, whereas music lives only as long
 * as somebody holds it and comes out identical when made again.
 */
#include "platform/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Log.h"

namespace {

using audio::ClipLibrary;

// The parameter is a clip name, so a clip added to ClipLibrary::Names() is tested without any
// change here.
class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsSoundAudioThatStartsAndEndsQuietly) {
    const std::string name = GetParam();
    const auto clip = ClipLibrary::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), 44100);

    // The name's prefix alone picks the length limits, so a new song without it would be held to
    // the 2.5 seconds of an effect.
    const bool music = name.starts_with("music_");
    const float length = clip->LengthSeconds();
    if (music) {
        EXPECT_GE(length, 20.0f);
        EXPECT_LE(length, 40.0f);
    } else {
        EXPECT_GE(length, 0.03f);
        EXPECT_LE(length, 2.5f);
    }

    const std::size_t count = clip->SampleCount();
    ASSERT_GT(count, 0u);
    float peak = 0.0f;
    // SampleCount covers all channels, so this walks every stored value, not one per frame. The
    // assertion stops at the first bad value, because a NaN would make the peak meaningless.
    for (std::size_t i = 0; i < count; ++i) {
        const float s = clip->Sample(i);
        ASSERT_TRUE(std::isfinite(s)) << name;
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GE(peak, 0.3f) << name << " is nearly silent";

    // A jump at either end clicks; for a loop, both ends meet at the seam.
    const float first = clip->Sample(0);
    // The limits at the ends are loose enough for a first sample of -0.019 and a last one of 0.04,
    // each quiet in itself. A loop plays them back to back, so their difference is tested as well.
    const float last = clip->Sample(count - 1);
    EXPECT_LT(std::abs(first), 0.02f) << name;
    EXPECT_LT(std::abs(last), 0.05f) << name;
    if (ClipLibrary::IsLoop(name)) {
        EXPECT_LT(std::abs(last - first), 0.05f) << name;
    }
}

// The clip name becomes part of the test's name, which GoogleTest limits to letters, digits and
// underscores and requires to be unique.
INSTANTIATE_TEST_SUITE_P(ClipLibrary, EveryClip, ::testing::ValuesIn(ClipLibrary::Names()),
                         [](const auto& info) { return info.param; });

// Clip pointers are compared, not contents: the second call must return the very same object.
TEST(ClipLibrary, MakesEachClipOnce) {
    const auto first = ClipLibrary::Get(audio::clips::kCoin);
    EXPECT_EQ(ClipLibrary::Get(audio::clips::kCoin), first);
}

TEST(ClipLibrary, KeepsItsClipsAsSixteenBitSamples) {
    for (const std::string& name : ClipLibrary::Names()) {
        const auto clip = ClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->SampleFormat(), audio::AudioClip::Format::Pcm16) << name;
        EXPECT_EQ(clip->SampleBytes(), clip->SampleCount() * 2) << name;
    }
}

TEST(ClipLibrary, EffectsStayButMusicIsLetGoAndMadeAgainTheSame) {
    // The pointer returned by Get dies at the end of this statement, so only the library can still
    // be keeping the clip alive.
    const std::weak_ptr<const audio::AudioClip> coin = ClipLibrary::Get(audio::clips::kCoin);
    EXPECT_FALSE(coin.expired()) << "effects stay made";

    auto music = ClipLibrary::Get(audio::clips::kDriveMusic2);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(ClipLibrary::Get(audio::clips::kDriveMusic2), music) << "one copy while it is held";
    // The samples are copied because the clip itself must be destroyed before it can be made again
    // and compared.
    const std::vector<std::int16_t> before(music->Pcm16Samples().begin(), music->Pcm16Samples().end());
    const std::weak_ptr<const audio::AudioClip> watch = music;
    // This was the last strong reference held by the test. A library that kept one of its own
    // would fail the next check.
    music.reset();
    EXPECT_TRUE(watch.expired()) << "nobody holds the track, so the library let it go";

    const auto again = ClipLibrary::Get(audio::clips::kDriveMusic2);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->SampleCount(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), again->Pcm16Samples().begin()));
}

TEST(ClipLibrary, MusicAndTheEngineHumLoopButEffectsDoNot) {
    EXPECT_TRUE(ClipLibrary::IsLoop(audio::clips::kEngine));
    EXPECT_TRUE(ClipLibrary::IsLoop(audio::clips::kMenuMusic));
    EXPECT_FALSE(ClipLibrary::IsLoop(audio::clips::kWin));
    const auto drive = ClipLibrary::DriveMusic();
    ASSERT_EQ(drive.size(), 3u);
    for (const auto& clip : drive) {
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(ClipLibrary::IsLoop(clip->Name()));
    }
}

TEST(ClipLibrary, UnknownNameIsNullAndReportedOnce) {
    // Two failed lookups and a loop query on the same unknown name must leave a single message, so
    // code asking on every frame cannot flood the log.
    engine::ScopedLogCapture log;
    EXPECT_EQ(ClipLibrary::Get("no_such_clip"), nullptr);
    EXPECT_EQ(ClipLibrary::Get("no_such_clip"), nullptr);
    EXPECT_FALSE(ClipLibrary::IsLoop("no_such_clip"));
    EXPECT_EQ(log.CountContaining("no_such_clip"), 1);
}

}  // namespace
