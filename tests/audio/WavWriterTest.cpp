/*
 * Writes small clips through audio::WriteWav into the test temp directory, reads each file back
 * whole and checks its bytes at fixed offsets: a 44-byte header, then 16-bit samples. The helpers
 * build numbers from single bytes, lowest first, so the checks do not depend on the byte order of
 * the machine. They do no bounds checks, so a test asserts the file size before it reads any
 * field. The last test covers a write that must fail and be logged.
 */
#include "platform/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace {

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    // The top byte is widened before its shift: a byte promotes to a signed int, and 0x80 or more
    // shifted by 24 would run into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int16_t S16(const std::vector<unsigned char>& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
bool Tag(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
    // Four bytes are compared with no terminator, so a shorter tag needs padding, as in "fmt ".
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

TEST(WavWriter, WritesAPlayablePcmFile) {
    const auto coin = audio::ClipLibrary::Get(audio::clips::kCoin);
    const auto stereo = audio::AudioClip::Create("edges", 2, {1.0f, -1.0f, 0.5f, 3.0f});
    const struct {
        audio::AudioClipPtr clip;
        std::uint16_t channels;
    } cases[] = {{coin, 1}, {stereo, 2}};
    const auto dir = std::filesystem::path(::testing::TempDir());
    for (const auto& c : cases) {
        const auto path = dir / ("zarvic_" + c.clip->Name() + ".wav");
        ASSERT_TRUE(audio::WriteWav(*c.clip, path.string()));
        const auto b = ReadAll(path);
        // SampleCount covers all channels together: the stereo clip's four values give 8 bytes.
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(c.clip->SampleCount() * 2);
        ASSERT_EQ(b.size(), 44u + dataBytes);
        EXPECT_TRUE(Tag(b, 0, "RIFF"));
        // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36 plus the
        // samples.
        EXPECT_EQ(U32(b, 4), 36u + dataBytes);
        EXPECT_TRUE(Tag(b, 8, "WAVE"));
        EXPECT_TRUE(Tag(b, 12, "fmt "));
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1u);  // PCM
        EXPECT_EQ(U16(b, 22), c.channels);
        EXPECT_EQ(U32(b, 24), 44100u);
        EXPECT_EQ(U32(b, 28), 44100u * c.channels * 2);
        EXPECT_EQ(U16(b, 32), c.channels * 2);
        EXPECT_EQ(U16(b, 34), 16u);
        EXPECT_TRUE(Tag(b, 36, "data"));
        EXPECT_EQ(U32(b, 40), dataBytes);
        std::filesystem::remove(path);
    }
}

TEST(WavWriter, SamplesAreScaledAndClamped) {
    const auto clip = audio::AudioClip::Create("edges", 2, {1.0f, -1.0f, 0.5f, 3.0f});
    const auto path = std::filesystem::path(::testing::TempDir()) / "zarvic_edges_values.wav";
    ASSERT_TRUE(audio::WriteWav(*clip, path.string()));
    const auto b = ReadAll(path);
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(S16(b, 44), 32767);
    EXPECT_EQ(S16(b, 46), -32767);
    // 0.5 * 32767 is 16383.5, so this value needs rounding; truncation would give 16383.
    EXPECT_EQ(S16(b, 48), 16384);
    EXPECT_EQ(S16(b, 50), 32767);
    std::filesystem::remove(path);
}

TEST(WavWriter, SixteenBitClipsAreWrittenAsTheyAre) {
    const auto clip = audio::AudioClip::CreatePcm16("pcm", 1, {32767, -32768, 5, -1});
    const auto path = std::filesystem::path(::testing::TempDir()) / "zarvic_pcm_values.wav";
    ASSERT_TRUE(audio::WriteWav(*clip, path.string()));
    const auto b = ReadAll(path);
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(U32(b, 40), 8u);
    EXPECT_EQ(S16(b, 44), 32767);
    // The float path maps -1.0 to -32767, so -32768 survives only if 16-bit samples bypass that
    // scaling.
    EXPECT_EQ(S16(b, 46), -32768);
    EXPECT_EQ(S16(b, 48), 5);
    EXPECT_EQ(S16(b, 50), -1);
    std::filesystem::remove(path);
}

TEST(WavWriter, ReportsAPathThatCannotBeWritten) {
    engine::ScopedLogCapture log;
    const auto clip = audio::AudioClip::Create("one", 1, {0.0f});
    EXPECT_FALSE(audio::WriteWav(*clip, "/nonexistent-dir/zarvic/out.wav"));
    EXPECT_EQ(log.CountContaining("could not write"), 1);
}

}  // namespace
