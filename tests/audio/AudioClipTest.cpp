#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {

TEST(AudioClip, LengthFollowsFramesAndChannels) {
    const auto mono = audio::AudioClip::Create("mono", 1, std::vector<float>(22050));
    const auto stereo = audio::AudioClip::Create("stereo", 2, std::vector<float>(22050));
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(mono->FrameCount(), 22050u);
    EXPECT_FLOAT_EQ(mono->LengthSeconds(), 0.5f);
    EXPECT_EQ(stereo->FrameCount(), 11025u);
    EXPECT_FLOAT_EQ(stereo->LengthSeconds(), 0.25f);
}

TEST(AudioClip, RejectsLayoutsTheMixerCannotRead) {
    const struct {
        int channels;
        std::size_t samples;
    } cases[] = {{0, 10}, {3, 9}, {-1, 4}, {2, 5}};
    for (const auto& c : cases) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(audio::AudioClip::Create("bad", c.channels, std::vector<float>(c.samples)), nullptr)
            << c.channels << " channels, " << c.samples << " samples";
        EXPECT_EQ(log.CountContaining("\"bad\""), 1);
    }
}

}  // namespace
