#include "platform/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace {

using audio::ClipLibrary;

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsSoundAudioThatStartsAndEndsQuietly) {
    const std::string name = GetParam();
    const auto clip = ClipLibrary::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), 44100);

    const bool music = name.starts_with("music_");
    const float length = clip->LengthSeconds();
    if (music) {
        EXPECT_GE(length, 20.0f);
        EXPECT_LE(length, 40.0f);
    } else {
        EXPECT_GE(length, 0.03f);
        EXPECT_LE(length, 2.5f);
    }

    const auto samples = clip->Samples();
    float peak = 0.0f;
    for (const float s : samples) {
        ASSERT_TRUE(std::isfinite(s)) << name;
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GE(peak, 0.3f) << name << " is nearly silent";

    // A jump at either end clicks; for a loop, both ends meet at the seam.
    EXPECT_LT(std::abs(samples.front()), 0.02f) << name;
    EXPECT_LT(std::abs(samples.back()), 0.05f) << name;
    if (ClipLibrary::IsLoop(name)) {
        EXPECT_LT(std::abs(samples.back() - samples.front()), 0.05f) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(ClipLibrary, EveryClip, ::testing::ValuesIn(ClipLibrary::Names()),
                         [](const auto& info) { return info.param; });

TEST(ClipLibrary, MakesEachClipOnce) {
    const auto first = ClipLibrary::Get(audio::clips::kCoin);
    EXPECT_EQ(ClipLibrary::Get(audio::clips::kCoin), first);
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
    engine::ScopedLogCapture log;
    EXPECT_EQ(ClipLibrary::Get("no_such_clip"), nullptr);
    EXPECT_EQ(ClipLibrary::Get("no_such_clip"), nullptr);
    EXPECT_FALSE(ClipLibrary::IsLoop("no_such_clip"));
    EXPECT_EQ(log.CountContaining("no_such_clip"), 1);
}

}  // namespace
