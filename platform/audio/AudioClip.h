#pragma once
// A named piece of sound: mono or stereo samples at the mixer's rate, interleaved. A clip keeps
// its samples either as floats or as 16-bit integers (half the memory; what the game's own
// clips and music use); the mixer reads both and mixes in float.

#include <cstddef>
#include <cstdint>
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
    // A 16-bit sample q stands for q / kPcm16Scale: full scale is +-32767, as in a WAV file.
    static constexpr float kPcm16Scale = 32767.0f;

    enum class Format { Float32, Pcm16 };

    // Null (with an error log) unless channels is 1 or 2 and the sample count is a whole
    // number of frames. Keeps the floats as they are.
    static AudioClipPtr Create(std::string name, int channels, std::vector<float> samples);
    // The same checks; keeps 16-bit samples.
    static AudioClipPtr CreatePcm16(std::string name, int channels, std::vector<std::int16_t> samples);
    // The floats rounded to 16 bits: clamped to [-1, 1], NaN as silence (as WriteWav does).
    static AudioClipPtr CreateQuantized(std::string name, int channels, std::span<const float> samples);
    static std::int16_t Quantize(float sample);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return kSampleRate; }
    Format SampleFormat() const { return _format; }
    std::size_t SampleCount() const { return _format == Format::Pcm16 ? _pcm16.size() : _float.size(); }
    std::size_t FrameCount() const { return SampleCount() / static_cast<std::size_t>(_channels); }
    float LengthSeconds() const { return static_cast<float>(FrameCount()) / kSampleRate; }
    // One interleaved sample in [-1, 1] terms, whatever the format.
    float Sample(std::size_t index) const {
        return _format == Format::Pcm16 ? static_cast<float>(_pcm16[index]) / kPcm16Scale : _float[index];
    }
    // The stored samples, interleaved; the span of the other format is empty.
    std::span<const float> FloatSamples() const { return _float; }
    std::span<const std::int16_t> Pcm16Samples() const { return _pcm16; }
    // Bytes held by the samples.
    std::size_t SampleBytes() const { return _float.size() * sizeof(float) + _pcm16.size() * sizeof(std::int16_t); }

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // Reachable only through the Create functions (the key is private), which check the layout.
    AudioClip(Key, std::string name, int channels, std::vector<float> samples);
    AudioClip(Key, std::string name, int channels, std::vector<std::int16_t> samples);

private:
    static bool CheckLayout(const std::string& name, int channels, std::size_t samples);

    std::string _name;
    int _channels;
    Format _format;
    std::vector<float> _float;
    std::vector<std::int16_t> _pcm16;
};

}  // namespace audio
