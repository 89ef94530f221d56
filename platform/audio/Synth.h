#pragma once
// Building blocks for the clips the game makes in code. Private to the audio library.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace audio::synth {

inline constexpr float kRate = 44100.0f;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

inline int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

inline constexpr int kSineTableSize = 4096;
extern const float* const kSineTable;  // kSineTableSize + 1 entries, one full cycle

// Sine of a phase given in cycles, from a table: synthesis runs per sample, std::sin is slow.
inline float Sine(float phase) {
    // Truncation instead of std::floor, which is a library call on baseline x86-64.
    int whole = static_cast<int>(phase);
    if (phase < static_cast<float>(whole)) --whole;
    const float p = (phase - static_cast<float>(whole)) * kSineTableSize;
    const int i = std::min(static_cast<int>(p), kSineTableSize - 1);
    const float frac = p - static_cast<float>(i);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * frac;
}

// Deterministic white noise in [-1, 1]; every clip seeds its own so clips never change.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed == 0 ? 0x9e3779b9u : seed) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) * (2.0f / 4294967296.0f) - 1.0f;
    }

private:
    std::uint32_t _state;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
public:
    explicit LowPass(float cutoff = 1000.0f) { SetCutoff(cutoff); }
    void SetCutoff(float cutoff) {
        _a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        _keep = 1.0f - _a;
    }
    // Written so that only one multiply-add sits on the sample-to-sample dependency chain.
    float Process(float x) { return _y = _y * _keep + _a * x; }

private:
    float _a = 0.0f;
    float _keep = 1.0f;
    float _y = 0.0f;
};

// Band-limited (poly-BLEP) oscillator shapes for pitched notes.
enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

class Oscillator {
public:
    Oscillator(Wave wave, float frequency) : _wave(wave) { SetFrequency(frequency); }
    void SetFrequency(float frequency) { _step = frequency / kRate; }
    // Writes the next `count` samples; the shape is chosen once per block, not per sample.
    void Fill(float* out, int count);

private:
    Wave _wave;
    float _phase = 0.0f;
    float _step = 0.0f;
};

// How a melodic instrument sounds: two oscillators, a low-pass that opens with the note,
// and an attack / decay-to-sustain / release envelope.
struct Instrument {
    Wave wave = Wave::Saw;
    Wave wave2 = Wave::Saw;
    float mix2 = 0.0f;          // level of the second oscillator
    float detuneCents = 0.0f;   // second oscillator's offset
    float octave2 = 0.0f;       // second oscillator's octave offset
    float cutoff = 2000.0f;     // low-pass at sustain, Hz
    float cutoffBoost = 0.0f;   // extra cutoff at the attack, Hz, decaying with the envelope
    float attack = 0.005f;
    float decay = 0.2f;         // time constant of the fall from peak to sustain, seconds
    float sustain = 0.6f;
    float release = 0.05f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
};

// Adds a note of `frames` frames (release included) at `start`; parts past the buffer are cut.
void AddNote(std::vector<float>& out, int start, int frames, float frequency, float amplitude,
             const Instrument& instrument);

// Drum hits, each no longer than `maxFrames`, added at `start`.
void AddKick(std::vector<float>& out, int start, int maxFrames, float amplitude);
void AddSnare(std::vector<float>& out, int start, int maxFrames, float amplitude, std::uint32_t seed);
void AddHat(std::vector<float>& out, int start, int maxFrames, float amplitude, float decaySeconds,
            std::uint32_t seed);

// Inharmonic struck-metal tone (bell, chime), added at `start`.
void AddBell(std::vector<float>& out, int start, int frames, float frequency, float amplitude, float decaySeconds);

// Scales the buffer so its largest magnitude is `peak` (silence stays silence).
void Normalize(std::vector<float>& samples, float peak);
// Short linear fades at both ends so a clip never starts or stops with a jump.
void Declick(std::vector<float>& samples, float seconds = 0.003f);

}  // namespace audio::synth
