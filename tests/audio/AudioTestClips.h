#pragma once
// Clips with known contents, so that mixed output can be checked by value.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

namespace audio_test {

// Every frame holds `value` (left) and `right` (stereo clips only).
inline audio::AudioClipPtr ConstantClip(float value, int frames, int channels = 1, float right = 0.0f) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(value);
        if (channels == 2) samples.push_back(right);
    }
    return audio::AudioClip::Create("constant", channels, std::move(samples));
}

inline std::vector<float> Render(audio::Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}

// The left sample of the last frame: past any gain ramp.
inline float LastLeft(const std::vector<float>& out) { return out[out.size() - 2]; }

}  // namespace audio_test
