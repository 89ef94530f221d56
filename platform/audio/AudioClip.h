#pragma once
// A named piece of sound: mono or stereo float samples at the mixer's rate, interleaved.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Null (with an error log) unless channels is 1 or 2 and the sample count is a whole
    // number of frames.
    static AudioClipPtr Create(std::string name, int channels, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return kSampleRate; }
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    float LengthSeconds() const { return static_cast<float>(FrameCount()) / kSampleRate; }
    std::span<const float> Samples() const { return _samples; }  // interleaved

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // Reachable only through Create (the key is private), which checks the layout first.
    AudioClip(Key, std::string name, int channels, std::vector<float> samples);

private:
    std::string _name;
    int _channels;
    std::vector<float> _samples;
};

}  // namespace audio
