/*
 * Builds the complete WAV image in one memory buffer, a 44-byte header followed by the samples,
 * then writes it to disk in one call. The helpers split integers by shifting, lowest byte first,
 * so the layout doesn't depend on the host's byte order.
 */
#include "platform/audio/WavWriter.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/engine/Log.h"

namespace audio {
namespace {

void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    const std::size_t samples = clip.SampleCount();
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples * sizeof(std::int16_t));
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the remaining 36 header bytes plus the samples. 100 samples
    // give 200 data bytes, so 236 here and a file of 244 bytes.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, channels);
    PutU32(bytes, static_cast<std::uint32_t>(clip.SampleRate()));
    PutU32(bytes, static_cast<std::uint32_t>(clip.SampleRate()) * channels * 2);
    PutU16(bytes, static_cast<std::uint16_t>(channels * 2));
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    // 16-bit clips go out as they are; floats are rounded the way CreateQuantized rounds them.
    for (const std::int16_t s : clip.Pcm16Samples()) PutU16(bytes, static_cast<std::uint16_t>(s));
    // The header already states a size taken from SampleCount(), so the two loops together must
    // append exactly that many samples.
    for (const float s : clip.FloatSamples()) PutU16(bytes, static_cast<std::uint16_t>(AudioClip::Quantize(s)));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches both a failed open, which skipped the write, and an error during the write.
    if (!file) {
        engine::Log::Error("audio: could not write \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace audio
