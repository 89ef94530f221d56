// The short sounds of the game. Each is a few layers of the synth kit, mixed and levelled.

#include <algorithm>
#include <array>

#include "platform/audio/ClipRecipes.h"
#include "platform/audio/Synth.h"

namespace audio::recipes {
namespace {

using namespace synth;

// Rounds to whole frames, so 0.06 s gives 2646 samples. They start at zero because the layers are
// added on top of each other.
std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(Frames(seconds)), 0.0f); }

// Levelling comes first, so the layer amplitudes in a recipe matter only relative to each other.
// The fades come after it and can only lower samples, so the result stays within the requested
// peak.
std::vector<float> Finish(std::vector<float> samples, float peak) {
    Normalize(samples, peak);
    Declick(samples);
    return samples;
}

// Chamberlin state-variable filter, band-pass output; used for swept noise.
class BandPass {
public:
    // Call once per sample. Sine takes cycles, so centre / (2 * kRate) stands for the usual pi *
    // centre / kRate radians: 400 Hz gives f of about 0.057. The cap at 8000 Hz holds f near 1.08,
    // because this filter blows up when f grows too large for its damping. A smaller damping gives
    // a narrower, more resonant band.
    float Process(float x, float centre, float damping) {
        const float f = 2.0f * Sine(std::min(centre, 8000.0f) / (2.0f * kRate));
        // The order matters: the low state moves first, using the previous band value, and the
        // high part is then taken from the updated low.
        _low += f * _band;
        const float high = x - _low - damping * _band;
        _band += f * high;
        return _band;
    }

private:
    // Both states carry over from sample to sample, so each noise stream needs its own instance.
    float _low = 0.0f;
    float _band = 0.0f;
};

}  // namespace

std::vector<float> Click() {
    auto out = Buffer(0.06f);
    Noise noise(11);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Three layers with their own decay times: the noise is gone after a few milliseconds, the
        // upper tone follows, and the tone an octave below lasts longest. At 60 ms that one is
        // still at e^-3, about 5% of its start, and the closing fade takes it to silence.
        out[i] = Sine(2200.0f * t) * std::exp(-t / 0.008f) + 0.4f * Sine(1100.0f * t) * std::exp(-t / 0.02f) +
                 0.3f * noise.Next() * std::exp(-t / 0.002f);
    }
    return Finish(std::move(out), 0.6f);
}

std::vector<float> Buy() {
    // The drawer's clack, then the two-note ring of the bell.
    auto out = Buffer(1.0f);
    Noise noise(23);
    LowPass tone(2500.0f);
    // Each hit lasts 30 ms and the second starts at 35 ms, so they do not overlap. Noise and
    // filter run on between them, which makes the second clack differ from the first.
    for (int hit : {0, Frames(0.035f)}) {
        for (int i = 0; i < Frames(0.03f); ++i) {
            const float t = static_cast<float>(i) / kRate;
            out[static_cast<std::size_t>(hit + i)] += 0.6f * tone.Process(noise.Next()) * std::exp(-t / 0.008f);
        }
    }
    AddBell(out, Frames(0.07f), Frames(0.9f), MidiToHz(91), 0.5f, 0.45f);   // G6
    // The later ring ends at 0.14 + 0.85 = 0.99 s, just inside the one-second buffer.
    AddBell(out, Frames(0.14f), Frames(0.85f), MidiToHz(96), 0.45f, 0.55f);  // C7
    return Finish(std::move(out), 0.7f);
}

std::vector<float> Coin() {
    auto out = Buffer(0.42f);
    Instrument square;
    square.wave = Wave::Square;
    square.cutoff = 7000.0f;
    square.attack = 0.002f;
    square.decay = 0.12f;
    square.sustain = 0.35f;
    square.release = 0.08f;
    AddNote(out, 0, Frames(0.075f), MidiToHz(83), 1.0f, square);             // B5
    // Starts 5 ms before the first note's end, so there is no gap between them, and ends exactly
    // at the buffer's 0.42 s.
    AddNote(out, Frames(0.07f), Frames(0.35f), MidiToHz(88), 1.0f, square);  // E6
    return Finish(std::move(out), 0.45f);
}

namespace {

// Returns the raw mix without levelling or fades, so that Go can stack two beeps before finishing
// once. The decay follows the length: 0.125 s for a quarter-second beep.
std::vector<float> Beep(float seconds, float frequency) {
    auto out = Buffer(seconds);
    Instrument beep;
    beep.wave = Wave::Sine;
    beep.wave2 = Wave::Triangle;
    beep.mix2 = 0.3f;
    beep.octave2 = 1.0f;
    beep.cutoff = 9000.0f;
    beep.attack = 0.004f;
    beep.decay = seconds * 0.5f;
    beep.sustain = 0.6f;
    beep.release = 0.05f;
    AddNote(out, 0, static_cast<int>(out.size()), frequency, 1.0f, beep);
    return out;
}

}  // namespace

std::vector<float> CountdownBeep() { return Finish(Beep(0.25f, MidiToHz(81)), 0.6f); }  // A5

std::vector<float> Go() {
    auto out = Beep(0.65f, MidiToHz(93));  // A6
    const auto low = Beep(0.65f, MidiToHz(81));
    // Indexing low by out's size relies on both beeps being made with the same length. The added
    // layer is the countdown's pitch, an octave below the main one.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.5f * low[i];
    return Finish(std::move(out), 0.65f);
}

std::vector<float> FuelGlug() {
    auto out = Buffer(0.7f);
    constexpr std::array kBubbles{0.0f, 0.12f, 0.23f, 0.36f, 0.5f};
    // Paired by index with the start times, so both arrays need the same number of entries. The
    // loop below writes without clipping: a start plus 90 ms must stay inside the 0.7 s buffer.
    // The last bubble ends at 0.59 s.
    constexpr std::array kPitch{170.0f, 150.0f, 190.0f, 140.0f, 160.0f};
    for (std::size_t b = 0; b < kBubbles.size(); ++b) {
        const int start = Frames(kBubbles[b]);
        const int frames = Frames(0.09f);
        // The phase is summed step by step because the frequency moves; multiplying the current
        // frequency by t would sweep too far. The first bubble climbs from 170 Hz to about 170 *
        // 3.4 = 578 Hz over its 90 ms.
        float phase = 0.0f;
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // A bubble's pitch rises as it closes.
            phase += kPitch[b] * (1.0f + 1.6f * t / 0.06f) / kRate;
            const float attack = std::min(1.0f, t / 0.004f);
            // The decay has only reached about 5% when the bubble ends, so the last 5 ms ramp down
            // to avoid a step.
            const float tail = std::min(1.0f, static_cast<float>(frames - i) / Frames(0.005f));
            out[static_cast<std::size_t>(start + i)] += Sine(phase) * std::exp(-t / 0.03f) * attack * tail;
        }
    }
    Noise noise(37);
    LowPass slosh1(300.0f);
    LowPass slosh2(300.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Two low-passes in a row cut the hiss more steeply than one. The sine covers half a cycle
        // in 0.7 s, so the slosh swells from zero to full at 0.35 s and back.
        out[i] += 2.0f * slosh2.Process(slosh1.Process(noise.Next())) * Sine(t / 1.4f);
    }
    return Finish(std::move(out), 0.6f);
}

std::vector<float> NitroWhoosh() {
    auto out = Buffer(1.0f);
    Noise noise(41);
    BandPass band;
    LowPass rumble(120.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Sweeps evenly in octaves, from 400 Hz to 400 * 2^3.1, about 3430 Hz, at 0.6 s, and then
        // holds.
        const float centre = 400.0f * std::exp2(3.1f * std::min(1.0f, t / 0.6f));
        // The max keeps the decay factor at 1 during the 0.12 s rise, so the two halves meet at
        // full level.
        const float swell = std::min(1.0f, t / 0.12f) * std::exp(-std::max(0.0f, t - 0.12f) / 0.3f);
        const float n = noise.Next();
        out[i] = (band.Process(n, centre, 0.5f) + 3.0f * rumble.Process(n)) * swell;
    }
    return Finish(std::move(out), 0.6f);
}

std::vector<float> NitroBurn() {
    // A second of roar that loops: rumble, a hiss and the buzz of the burn, made a little
    // longer and cross-faded over its own start so the seam cannot be heard. Every periodic
    // part runs whole cycles per second.
    constexpr int kLength = static_cast<int>(kRate);
    constexpr int kOverlap = kLength / 5;
    std::vector<float> raw(static_cast<std::size_t>(kLength + kOverlap), 0.0f);
    Noise noise(61);
    BandPass hiss;
    LowPass rumble1(160.0f);
    LowPass rumble2(160.0f);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float n = noise.Next();
        raw[i] = 0.45f * hiss.Process(n, 2200.0f, 0.8f) + 5.0f * rumble2.Process(rumble1.Process(n));
    }
    std::vector<float> out(static_cast<std::size_t>(kLength), 0.0f);
    for (int i = 0; i < kLength; ++i) {
        float s = raw[static_cast<std::size_t>(i)];
        if (i < kOverlap) {
            // Equal power: the two noises are unrelated.
            const float w = 0.25f * static_cast<float>(i) / static_cast<float>(kOverlap);
            // At i = 0 the weights are 0 and 1, so the clip opens with raw[kLength], the sample
            // that follows the clip's last one, raw[kLength - 1]. By the end of the overlap the
            // weights have swapped and the plain start takes over.
            s = s * Sine(w) + raw[static_cast<std::size_t>(i + kLength)] * Sine(w + 0.25f);
        }
        const float t = static_cast<float>(i) / kRate;
        const float buzz = 0.5f * Sine(70.0f * t) + 0.3f * Sine(140.0f * t) + 0.15f * Sine(210.0f * t);
        const float flutter = 1.0f + 0.18f * Sine(9.0f * t) + 0.1f * Sine(14.0f * t + 0.3f);
        // tanh rounds off the peaks and works on each sample alone, so it cannot disturb the loop.
        out[static_cast<std::size_t>(i)] = std::tanh(1.2f * (s + 0.35f * buzz) * flutter);
    }
    // Finish is not used here: its end fades would be heard as a dip on every pass of the loop.
    Normalize(out, 0.6f);
    // Start where the wave crosses zero, so the first and last samples are quiet; a turn of a
    // loop changes nothing else.
    std::size_t start = 1;
    // Above any possible sum, since two samples at the 0.6 peak add up to at most 1.2.
    float quietest = 2.0f;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const float q = std::abs(out[i]) + std::abs(out[i - 1]);
        if (q < quietest) {
            quietest = q;
            start = i;
        }
    }
    // The chosen sample becomes the first and its left neighbour the last, so the wrap joins two
    // samples that were already adjacent.
    std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    return out;
}

std::vector<float> CrashThud() {
    auto out = Buffer(0.8f);
    Noise noise(53);
    LowPass body(800.0f);
    LowPass grit(3000.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += (40.0f + 35.0f * std::exp(-t / 0.05f)) / kRate;
        const float n = noise.Next();
        // All noise layers share one sample n. Subtracting the low-passed noise from it leaves the
        // part above roughly 3 kHz, the sharp edge of the hit.
        out[i] = Sine(phase) * std::exp(-t / 0.15f) + 0.8f * body.Process(n) * std::exp(-t / 0.12f) * 3.0f +
                 0.4f * (n - grit.Process(n)) * std::exp(-t / 0.05f);
    }
    // Bits of debris after the hit.
    constexpr std::array kDebris{0.06f, 0.11f, 0.19f, 0.3f};
    constexpr std::array kDebrisHz{2300.0f, 3100.0f, 2700.0f, 3500.0f};
    for (std::size_t k = 0; k < kDebris.size(); ++k)
        AddBell(out, Frames(kDebris[k]), Frames(0.12f), kDebrisHz[k], 0.15f / (1.0f + static_cast<float>(k)), 0.04f);
    return Finish(std::move(out), 0.8f);
}

namespace {

// Returned by value, so each caller can adjust its own copy. The 9 cent detune makes the two saws
// beat slowly, about twice a second at G4.
Instrument Brass() {
    Instrument brass;
    brass.wave = Wave::Saw;
    brass.wave2 = Wave::Saw;
    brass.mix2 = 0.8f;
    brass.detuneCents = 9.0f;
    brass.cutoff = 1300.0f;
    brass.cutoffBoost = 2500.0f;
    brass.attack = 0.02f;
    brass.decay = 0.12f;
    brass.sustain = 0.75f;
    brass.release = 0.08f;
    return brass;
}

}  // namespace

std::vector<float> WinJingle() {
    auto out = Buffer(1.6f);
    Instrument lead;
    lead.wave = Wave::Pulse25;
    lead.wave2 = Wave::Square;
    lead.mix2 = 0.4f;
    lead.octave2 = -1.0f;
    lead.cutoff = 3500.0f;
    lead.cutoffBoost = 3000.0f;
    lead.attack = 0.005f;
    lead.decay = 0.15f;
    lead.sustain = 0.5f;
    lead.release = 0.08f;
    constexpr std::array kRun{72, 76, 79, 84};  // C5 E5 G5 C6
    for (std::size_t k = 0; k < kRun.size(); ++k) {
        // Notes start every 0.11 s but last 0.2 s, so the run overlaps itself.
        const int start = Frames(0.11f * static_cast<float>(k));
        AddNote(out, start, Frames(0.2f), MidiToHz(static_cast<float>(kRun[k])), 0.5f, lead);
        AddBell(out, start, Frames(0.3f), MidiToHz(static_cast<float>(kRun[k] + 12)), 0.12f, 0.15f);
    }
    // Set after the run, so only the closing chord gets vibrato and the long release.
    lead.vibratoHz = 6.0f;
    lead.vibratoCents = 15.0f;
    lead.release = 0.4f;
    for (int note : {84, 88, 91}) AddNote(out, Frames(0.46f), Frames(1.1f), MidiToHz(static_cast<float>(note)), 0.35f, lead);
    AddBell(out, Frames(0.46f), Frames(1.1f), MidiToHz(96), 0.15f, 0.5f);
    return Finish(std::move(out), 0.7f);
}

std::vector<float> FailSting() {
    auto out = Buffer(1.45f);
    Instrument horn = Brass();
    horn.cutoff = 700.0f;
    horn.cutoffBoost = 1600.0f;
    horn.decay = 0.15f;
    constexpr std::array kFall{67, 66, 65};  // G4 F#4 F4
    for (std::size_t k = 0; k < kFall.size(); ++k)
        AddNote(out, Frames(0.28f * static_cast<float>(k)), Frames(0.27f), MidiToHz(static_cast<float>(kFall[k])), 0.5f,
                horn);
    horn.vibratoHz = 5.0f;
    horn.vibratoCents = 30.0f;
    horn.release = 0.35f;
    // Falls on the next 0.28 s step after the three short notes and ends at 1.44 s, inside the
    // buffer.
    AddNote(out, Frames(0.84f), Frames(0.6f), MidiToHz(64), 0.55f, horn);  // E4
    return Finish(std::move(out), 0.6f);
}

std::vector<float> RankUpFanfare() {
    auto out = Buffer(1.9f);
    Instrument brass = Brass();
    constexpr std::array kPickup{0.0f, 0.13f, 0.26f};
    for (const float at : kPickup) AddNote(out, Frames(at), Frames(0.12f), MidiToHz(67), 0.45f, brass);  // G4
    AddNote(out, Frames(0.39f), Frames(0.45f), MidiToHz(72), 0.5f, brass);                                // C5
    // Changed only now, so the pickup notes and the C5 stay short and straight while the final
    // chord wavers and rings out.
    brass.vibratoHz = 5.5f;
    brass.vibratoCents = 12.0f;
    brass.release = 0.35f;
    for (int note : {76, 79, 84}) AddNote(out, Frames(0.86f), Frames(1.0f), MidiToHz(static_cast<float>(note)), 0.35f, brass);
    AddKick(out, Frames(0.86f), Frames(0.35f), 0.6f);
    AddBell(out, Frames(0.86f), Frames(1.0f), MidiToHz(96), 0.1f, 0.4f);
    return Finish(std::move(out), 0.75f);
}

std::vector<float> EngineHum() {
    // One second holding whole cycles of every partial, so the loop has no seam; pitch 1 is
    // the idle hum. The 27 Hz wobble is the firing of the cylinders.
    constexpr int kLength = static_cast<int>(kRate);
    constexpr std::array kHarmonic{1, 2, 3, 4, 5, 6, 8};
    constexpr std::array kLevel{1.0f, 0.7f, 0.45f, 0.3f, 0.15f, 0.12f, 0.06f};
    constexpr int kBase = 55;
    std::vector<float> out(static_cast<std::size_t>(kLength), 0.0f);
    // Phases count in whole hertz-samples, so every partial returns exactly to zero.
    std::array<int, kHarmonic.size()> phase{};
    int wobblePhase = 0;
    const auto cycles = [&](int p) { return static_cast<float>(p) / static_cast<float>(kLength); };
    for (int i = 0; i < kLength; ++i) {
        float s = 0.0f;
        for (std::size_t k = 0; k < kHarmonic.size(); ++k) {
            s += kLevel[k] * Sine(cycles(phase[k]));
            // The integer remainder keeps rounding errors from building up. The eighth harmonic
            // advances 440 per sample, and 44100 such steps are a multiple of kLength, so it ends
            // where it began.
            phase[k] = (phase[k] + kBase * kHarmonic[k]) % kLength;
        }
        const float wobble = 1.0f + 0.3f * Sine(cycles(wobblePhase));
        wobblePhase = (wobblePhase + 27) % kLength;
        out[static_cast<std::size_t>(i)] = std::tanh(1.4f * s * wobble);
    }
    // No fades, as they would break the loop; the first sample is already zero because every
    // partial starts at phase zero.
    Normalize(out, 0.6f);
    return out;
}

}  // namespace audio::recipes
