/*
 * Builds read-only clips from interleaved samples, kept as floats or as 16-bit integers. Each
 * Create function checks the layout first and gives null if it is wrong; otherwise the samples,
 * converted first in the quantizing one, are moved into a shared clip. A constructor fills just
 * the vector of its own format, and the format tag tells readers which one to use.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace audio {

AudioClip::AudioClip(Key, std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels), _format(Format::Float32), _float(std::move(samples)) {}

AudioClip::AudioClip(Key, std::string name, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _channels(channels), _format(Format::Pcm16), _pcm16(std::move(samples)) {}

bool AudioClip::CheckLayout(const std::string& name, int channels, std::size_t samples) {
    // Has to come before the remainder below, which would divide by zero for 0 channels.
    if (channels != 1 && channels != 2) {
        engine::Log::Error("audio: clip \"" + name + "\" has " + std::to_string(channels) +
                           " channels; only mono and stereo are supported");
        return false;
    }
    // Five stereo samples leave a remainder of 1 and are refused; an empty clip passes.
    if (samples % static_cast<std::size_t>(channels) != 0) {
        engine::Log::Error("audio: clip \"" + name + "\" ends in the middle of a stereo frame");
        return false;
    }
    return true;
}

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<float> samples) {
    if (!CheckLayout(name, channels, samples.size())) return nullptr;
    samples.shrink_to_fit();
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, std::move(samples));
}

AudioClipPtr AudioClip::CreatePcm16(std::string name, int channels, std::vector<std::int16_t> samples) {
    if (!CheckLayout(name, channels, samples.size())) return nullptr;
    samples.shrink_to_fit();
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, std::move(samples));
}

std::int16_t AudioClip::Quantize(float sample) {
    // Infinities become silence as well, not full scale. The clamp keeps the scaled value within
    // +-32767, so the narrowing cast cannot overflow.
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    // Halves round away from zero, as std::lround does; in double the half is added exactly,
    // and this runs for every sample of a song.
    const double scaled = static_cast<double>(clamped * kPcm16Scale);
    // The cast to int cuts toward zero, so negatives are rounded as positives and the sign is put
    // back: -2.5 becomes 3.0, then -3.
    return static_cast<std::int16_t>(scaled < 0.0 ? -static_cast<int>(0.5 - scaled) : static_cast<int>(scaled + 0.5));
}

AudioClipPtr AudioClip::CreateQuantized(std::string name, int channels, std::span<const float> samples) {
    if (!CheckLayout(name, channels, samples.size())) return nullptr;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), &Quantize);
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, std::move(pcm));
}

}  // namespace audio
