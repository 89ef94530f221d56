/*
 * Builds sounds by adding them, one float per frame, into a buffer the caller has already sized.
 * Notes run two oscillators through a pair of low-pass filters under an envelope, drums mix sines
 * with filtered noise, and bells sum decaying sine partials. The Add functions stop at the
 * buffer's end and never grow it, so parts may overlap; start is expected to be 0 or more. Sums
 * can pass 1, so Normalize can rescale a finished buffer, and Declick fades its two ends.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>

namespace audio::synth {
namespace {

// Covers a full cycle with both ends included, so a reader at any index below kSineTableSize can
// also look at the next entry without wrapping.
std::array<float, kSineTableSize + 1> MakeSineTable() {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i)
        t[static_cast<std::size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSineTableSize);
    return t;
}

const std::array<float, kSineTableSize + 1> kTable = MakeSineTable();

// Linear ramps over the first and last `edge` frames of a hit that is `frames` long.
float EdgeGain(int i, int frames, int edge) {
    float g = 1.0f;
    if (i < edge) g = static_cast<float>(i) / static_cast<float>(edge);
    // The smaller ramp wins where the two overlap in a very short hit: with 12 frames and an edge
    // of 10, frame 7 gets min(0.7, 0.5) = 0.5.
    if (i >= frames - edge) g = std::min(g, static_cast<float>(frames - i) / static_cast<float>(edge));
    return g;
}

// Correction that removes the aliasing of a hard step at phase 0 (poly-BLEP).
float Blep(float t, float dt) {
    // `t` is the phase in [0, 1) and `dt` the phase step per sample. The result is nonzero only
    // within one step of the wrap: it climbs from 0 to 1 just before it and from -1 back to 0 just
    // after. Added to a jump from -1 to 1, it puts the sample at phase 0 on the midpoint, 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

template <Wave W>
float Shape(float t, float dt) {
    if constexpr (W == Wave::Sine) {
        return Sine(t);
    } else if constexpr (W == Wave::Triangle) {
        // Phases 0, 0.25, 0.5 and 0.75 give 0, 1, 0 and -1. There is no jump in the wave, so no
        // Blep is needed.
        const float u = t < 0.75f ? t + 0.25f : t - 0.75f;  // starts at zero
        return u < 0.5f ? 4.0f * u - 1.0f : 3.0f - 4.0f * u;
    } else if constexpr (W == Wave::Saw) {
        // The saw drops from 1 to -1 at the wrap, the opposite of the step Blep corrects, so it is
        // subtracted.
        return 2.0f * t - 1.0f - Blep(t, dt);
    } else if constexpr (W == Wave::Square) {
        // The rise at phase 0 adds a Blep; the fall at 0.5 subtracts one whose phase is shifted by
        // half a cycle so that its wrap lands on the fall.
        return (t < 0.5f ? 1.0f : -1.0f) + Blep(t, dt) - Blep(t < 0.5f ? t + 0.5f : t - 0.5f, dt);
    } else {
        // High for a quarter of the cycle, the pulse averages 0.25 - 0.75 = -0.5; adding 0.5
        // removes that constant offset.
        return (t < 0.25f ? 1.0f : -1.0f) + Blep(t, dt) - Blep(t < 0.25f ? t + 0.75f : t - 0.25f, dt) + 0.5f;
    }
}

template <Wave W>
void FillShape(float* out, int count, float& phase, float step) {
    float t = phase;
    for (int i = 0; i < count; ++i) {
        out[i] = Shape<W>(t, step);
        t += step;
        if (t >= 1.0f) t -= 1.0f;
    }
    // Written back so the next call continues the wave where this one stopped, without a jump
    // between blocks.
    phase = t;
}

}  // namespace

const float* const kSineTable = kTable.data();

void Oscillator::Fill(float* out, int count) {
    switch (_wave) {
        case Wave::Sine: FillShape<Wave::Sine>(out, count, _phase, _step); break;
        case Wave::Triangle: FillShape<Wave::Triangle>(out, count, _phase, _step); break;
        case Wave::Saw: FillShape<Wave::Saw>(out, count, _phase, _step); break;
        case Wave::Square: FillShape<Wave::Square>(out, count, _phase, _step); break;
        case Wave::Pulse25: FillShape<Wave::Pulse25>(out, count, _phase, _step); break;
    }
}

void AddNote(std::vector<float>& out, int start, int frames, float frequency, float amplitude,
             const Instrument& in) {
    if (frames <= 0 || start >= static_cast<int>(out.size())) return;
    // Half the note at most, so attack and release cannot overlap, and at least one frame, so the
    // divisions below never meet zero.
    const int attack = std::max(1, std::min(Frames(in.attack), frames / 2));
    const int release = std::max(1, std::min(Frames(in.release), frames / 2));
    // Per-frame factor that brings `decayed` down to 1/e, about 0.37, after in.decay seconds; the
    // floor of one frame covers a decay of zero.
    const float decayCoef = std::exp(-1.0f / std::max(1.0f, in.decay * kRate));
    // 1200 cents make an octave, so octave2 = -1 with no detune gives a ratio of 0.5.
    const float ratio2 = std::exp2(in.octave2 + in.detuneCents / 1200.0f);
    Oscillator osc1(in.wave, frequency);
    Oscillator osc2(in.wave2, frequency * ratio2);
    LowPass lp1;
    LowPass lp2;
    float decayed = 1.0f;  // 1 at the peak, falling towards 0
    // Pitch bend and filter cutoff are worked out once per block, the envelope for each frame.
    constexpr int kBlock = 32;
    float wave[kBlock];
    float wave2[kBlock];
    // Only the loop is shortened to fit the buffer; the release still counts back from the note's
    // full length.
    const int end = std::min(frames, static_cast<int>(out.size()) - start);
    float* dst = out.data() + start;
    for (int block = 0; block < end; block += kBlock) {
        const int count = std::min(kBlock, end - block);
        const float seconds = static_cast<float>(block) / kRate;
        if (in.vibratoCents > 0.0f) {
            // Vibrato eases in so short notes stay straight.
            const float depth = in.vibratoCents * std::min(1.0f, seconds * 4.0f);
            // Full depth is reached after a quarter of a second. One bend scales both oscillators,
            // so the interval between them holds.
            const float bend = std::exp2(depth * Sine(in.vibratoHz * seconds) / 1200.0f);
            osc1.SetFrequency(frequency * bend);
            osc2.SetFrequency(frequency * ratio2 * bend);
        }
        // With a positive boost the filter is most open through the attack, then closes as the
        // note decays.
        const float cutoff = std::min(18000.0f, in.cutoff + in.cutoffBoost * decayed);
        lp1.SetCutoff(cutoff);
        lp2.SetCutoff(cutoff);
        osc1.Fill(wave, count);
        if (in.mix2 > 0.0f) {
            osc2.Fill(wave2, count);
            for (int i = 0; i < count; ++i) wave[i] += in.mix2 * wave2[i];
        }
        for (int j = 0; j < count; ++j) {
            const int i = block + j;
            float env;
            if (i < attack) {
                env = static_cast<float>(i) / static_cast<float>(attack);
            } else {
                // `decayed` is still 1 on the first frame after the attack, so the envelope starts
                // from exactly 1 and sinks towards the sustain level.
                env = in.sustain + (1.0f - in.sustain) * decayed;
                decayed *= decayCoef;
            }
            // Multiplies the current level, so the release falls smoothly from wherever the decay
            // has got to.
            if (i >= frames - release) env *= static_cast<float>(frames - i) / static_cast<float>(release);
            dst[i] += lp2.Process(lp1.Process(wave[j])) * env * amplitude;
        }
    }
}

void AddKick(std::vector<float>& out, int start, int maxFrames, float amplitude) {
    const int frames = std::min(Frames(0.35f), maxFrames);
    const int end = std::min(frames, static_cast<int>(out.size()) - start);
    const int edge = Frames(0.002f);
    Noise noise(0x4b1c);
    float phase = 0.0f;
    for (int i = 0; i < end; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float frequency = 45.0f + 115.0f * std::exp(-t / 0.035f);
        // The pitch drops from 160 Hz towards 45 Hz, so phase is summed frame by frame;
        // multiplying the current frequency by t would give the wrong pitch during the sweep.
        phase += frequency / kRate;
        const float body = Sine(phase) * std::exp(-t / 0.2f);
        const float click = noise.Next() * 0.25f * std::exp(-t / 0.003f);
        out[static_cast<std::size_t>(start + i)] += (body + click) * amplitude * EdgeGain(i, frames, edge);
    }
}

void AddSnare(std::vector<float>& out, int start, int maxFrames, float amplitude, std::uint32_t seed) {
    const int frames = std::min(Frames(0.25f), maxFrames);
    const int end = std::min(frames, static_cast<int>(out.size()) - start);
    const int edge = Frames(0.002f);
    Noise noise(seed);
    LowPass body(1500.0f);
    LowPass top(9000.0f);
    for (int i = 0; i < end; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float tone = 0.5f * Sine(185.0f * t) * std::exp(-t / 0.04f);
        const float n = noise.Next();
        // Noise minus its low-passed copy leaves the highs, and `top` then softens the upper end.
        const float rattle = top.Process(n - body.Process(n)) * std::exp(-t / 0.08f);
        out[static_cast<std::size_t>(start + i)] += (tone + rattle) * amplitude * EdgeGain(i, frames, edge);
    }
}

void AddHat(std::vector<float>& out, int start, int maxFrames, float amplitude, float decaySeconds,
            std::uint32_t seed) {
    // After six decay times the level is e^-6, about 0.25%, so little is lost by ending there.
    const int frames = std::min(Frames(decaySeconds * 6.0f), maxFrames);
    const int end = std::min(frames, static_cast<int>(out.size()) - start);
    const int edge = Frames(0.001f);
    Noise noise(seed);
    LowPass low1(6000.0f);
    LowPass low2(6000.0f);
    for (int i = 0; i < end; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.Next();
        const float high = n - low2.Process(low1.Process(n));
        out[static_cast<std::size_t>(start + i)] +=
            high * std::exp(-t / decaySeconds) * amplitude * EdgeGain(i, frames, edge);
    }
}

void AddBell(std::vector<float>& out, int start, int frames, float frequency, float amplitude, float decaySeconds) {
    // The upper ratios are not whole numbers, which gives the metallic colour of a bell.
    static constexpr std::array<float, 5> kRatio{1.0f, 2.0f, 2.76f, 4.07f, 5.4f};
    static constexpr std::array<float, 5> kLevel{1.0f, 0.45f, 0.3f, 0.16f, 0.1f};
    const int end = std::min(frames, static_cast<int>(out.size()) - start);
    const int edge = Frames(0.002f);
    std::array<float, 5> coef{};
    std::array<float, 5> level = kLevel;
    // Higher partials die sooner: the fifth decays 1 + 0.7 * 4 = 3.8 times as fast as the first.
    for (std::size_t k = 0; k < kRatio.size(); ++k)
        coef[k] = std::exp(-1.0f / (decaySeconds / (1.0f + 0.7f * static_cast<float>(k)) * kRate));
    for (int i = 0; i < end; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float s = 0.0f;
        for (std::size_t k = 0; k < kRatio.size(); ++k) {
            s += Sine(frequency * kRatio[k] * t) * level[k];
            level[k] *= coef[k];
        }
        out[static_cast<std::size_t>(start + i)] += s * amplitude * EdgeGain(i, frames, edge);
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (const float s : samples) largest = std::max(largest, std::abs(s));
    // A silent or empty buffer stays as it is, which also avoids dividing by zero.
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

void Declick(std::vector<float>& samples, float seconds) {
    const int n = static_cast<int>(samples.size());
    // Capped at half the buffer so no sample is faded twice: 10 samples allow an edge of 5. The
    // outermost samples become 0.
    const int edge = std::min(Frames(seconds), n / 2);
    for (int i = 0; i < edge; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(edge);
        samples[static_cast<std::size_t>(i)] *= g;
        samples[static_cast<std::size_t>(n - 1 - i)] *= g;
    }
}

}  // namespace audio::synth
