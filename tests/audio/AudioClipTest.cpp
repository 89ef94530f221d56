/*
 * Checks how a clip derives its length from its samples, which layouts the factories refuse, and
 * how float samples are rounded to 16 bits. Create keeps floats as they are, while CreateQuantized
 * stores what Quantize returns for each sample. Both kinds are read back through Sample, so a
 * reader need not know which format a clip holds.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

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
    // Only one or two channels are accepted, so 3 channels fail although 9 samples divide evenly.
    // In the last case the channel count is fine, but 5 samples leave half a stereo frame over.
    const struct {
        int channels;
        std::size_t samples;
    } cases[] = {{0, 10}, {3, 9}, {-1, 4}, {2, 5}};
    for (const auto& c : cases) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(audio::AudioClip::Create("bad", c.channels, std::vector<float>(c.samples)), nullptr)
            << c.channels << " channels, " << c.samples << " samples";
        EXPECT_EQ(audio::AudioClip::CreatePcm16("bad", c.channels, std::vector<std::int16_t>(c.samples)), nullptr)
            << c.channels << " channels, " << c.samples << " 16-bit samples";
        EXPECT_EQ(audio::AudioClip::CreateQuantized("bad", c.channels, std::vector<float>(c.samples)), nullptr)
            << c.channels << " channels, " << c.samples << " samples to round";
        // Each of the three factories logs one message with the clip's name, so a refused clip can
        // be traced.
        EXPECT_EQ(log.CountContaining("\"bad\""), 3);
    }
}

TEST(AudioClip, SixteenBitClipsHoldTheRoundedSamplesInHalfTheSpace) {
    // The scale is 32767 on both sides, so -32768 is not produced: 0.5 gives 16383.5, stored as
    // 16384, and -0.25 gives -8191.75, stored as -8192. Finite values out of range are clamped,
    // but NaN and infinity become 0 rather than full level.
    const struct {
        float in;
        std::int16_t stored;
    } cases[] = {
        {0.0f, 0},           {1.0f, 32767},       {-1.0f, -32767},    {0.5f, 16384},
        {-0.25f, -8192},     {1.0f / 32767.0f, 1}, {0.4f / 32767.0f, 0}, {3.0f, 32767},
        {-7.5f, -32767},     {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    std::vector<float> floats;
    for (const auto& c : cases) {
        EXPECT_EQ(audio::AudioClip::Quantize(c.in), c.stored) << c.in;
        floats.push_back(c.in);
    }
    floats.push_back(0.0f);  // an even count, for the stereo clip

    for (const int channels : {1, 2}) {
        const auto clip = audio::AudioClip::CreateQuantized("rounded", channels, floats);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleFormat(), audio::AudioClip::Format::Pcm16);
        EXPECT_EQ(clip->SampleCount(), floats.size());
        EXPECT_EQ(clip->FrameCount(), floats.size() / static_cast<std::size_t>(channels));
        EXPECT_EQ(clip->SampleBytes(), floats.size() * 2);
        EXPECT_TRUE(clip->FloatSamples().empty());
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(clip->Pcm16Samples()[i], cases[i].stored) << i;
            // Reading divides by the same 32767, so full level comes back as exactly 1, while 0.5
            // comes back as 16384 / 32767, a little above it.
            EXPECT_FLOAT_EQ(clip->Sample(i), static_cast<float>(cases[i].stored) / 32767.0f) << i;
        }
    }
    const auto kept = audio::AudioClip::Create("kept", 1, floats);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->SampleFormat(), audio::AudioClip::Format::Float32);
    EXPECT_EQ(kept->SampleBytes(), floats.size() * 4);
    // The indexes are rows of the table above: row 1 holds 1.0 and row 7 holds 3.0.
    EXPECT_FLOAT_EQ(kept->Sample(1), 1.0f);
    EXPECT_FLOAT_EQ(kept->Sample(7), 3.0f);  // floats are kept as given
}

}  // namespace
