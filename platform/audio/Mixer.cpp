#include "platform/audio/Mixer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

#include "platform/engine/Log.h"

namespace audio {
namespace {

float ClampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
    return std::min(volume, 1.0f);
}

// Keeps the read position moving forwards at a sane rate whatever the caller computes.
float ClampPitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, 1.0f / 16.0f, 16.0f);
}

float ClampSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Adds one clip's frames, read at `pitch` with linear interpolation, scaled by a gain that
// ramps from `startGain` to `endGain` over the first `ramp` frames. With `endFade` > 0 the
// last 1/endFade clip frames also fade to silence. `unit` turns a stored sample into [-1, 1]
// terms (1 for floats); it rides on the gain, so float clips mix exactly as they always did.
// Returns the number of output frames produced before a one-shot ran out (all of them
// otherwise).
template <int Channels, typename SampleT>
int MixFrames(const SampleT* src, float unit, std::size_t frameCount, bool loop, double& position, float pitch,
              float startGain, float endGain, int ramp, double endFade, float* out, int frames) {
    const double length = static_cast<double>(frameCount);
    const double lastFrame = length - 1.0;
    const float step = ramp > 0 ? (endGain - startGain) / static_cast<float>(ramp) : 0.0f;
    float gain = startGain;
    int i = 0;
    while (i < frames) {
        if (position >= length) {
            if (!loop) return i;
            position = std::fmod(position, length);
        }
        // Frames that can be read before the clip's last frame, where the next frame to
        // interpolate towards is the first one (loop) or silence.
        int run = position < lastFrame ? static_cast<int>((lastFrame - position) / pitch) : 0;
        const bool edge = run == 0;
        run = edge ? 1 : std::min(run, frames - i);
        for (const int stop = i + run; i < stop; ++i) {
            // Through a signed integer: double to unsigned is a slow conversion on x86-64.
            const auto index = static_cast<std::size_t>(static_cast<std::int64_t>(position));
            const float frac = static_cast<float>(position - static_cast<double>(index));
            const std::size_t next = edge ? (index + 1 < frameCount ? index + 1 : 0) : index + 1;
            const bool silentNext = edge && index + 1 >= frameCount && !loop;
            gain = i < ramp ? gain + step : endGain;
            const float g =
                (endFade > 0.0 ? gain * static_cast<float>(std::min(1.0, (length - position) * endFade)) : gain) *
                unit;
            if constexpr (Channels == 1) {
                const float a = static_cast<float>(src[index]);
                const float b = silentNext ? 0.0f : static_cast<float>(src[next]);
                const float s = (a + (b - a) * frac) * g;
                out[2 * i] += s;
                out[2 * i + 1] += s;
            } else {
                const float al = static_cast<float>(src[2 * index]);
                const float ar = static_cast<float>(src[2 * index + 1]);
                const float bl = silentNext ? 0.0f : static_cast<float>(src[2 * next]);
                const float br = silentNext ? 0.0f : static_cast<float>(src[2 * next + 1]);
                out[2 * i] += (al + (bl - al) * frac) * g;
                out[2 * i + 1] += (ar + (br - ar) * frac) * g;
            }
            position += pitch;
        }
    }
    return frames;
}

// MixFrames for the clip's channel count and sample format.
int MixClip(const AudioClip& clip, bool loop, double& position, float pitch, float startGain, float endGain,
            int ramp, double endFade, float* out, int frames) {
    const std::size_t count = clip.FrameCount();
    if (clip.SampleFormat() == AudioClip::Format::Pcm16) {
        const std::int16_t* src = clip.Pcm16Samples().data();
        constexpr float unit = 1.0f / AudioClip::kPcm16Scale;
        return clip.Channels() == 1
                   ? MixFrames<1>(src, unit, count, loop, position, pitch, startGain, endGain, ramp, endFade, out, frames)
                   : MixFrames<2>(src, unit, count, loop, position, pitch, startGain, endGain, ramp, endFade, out, frames);
    }
    const float* src = clip.FloatSamples().data();
    return clip.Channels() == 1
               ? MixFrames<1>(src, 1.0f, count, loop, position, pitch, startGain, endGain, ramp, endFade, out, frames)
               : MixFrames<2>(src, 1.0f, count, loop, position, pitch, startGain, endGain, ramp, endFade, out, frames);
}

}  // namespace

Mixer::Mixer() { _voices.reserve(kMaxVoices); }

Mixer::Voice* Mixer::Find(int id) {
    for (Voice& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(int id) const {
    for (const Voice& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

bool Mixer::MakeRoom() {
    int live = 0;
    Voice* oldest = nullptr;
    for (Voice& voice : _voices) {
        if (voice.ended || voice.cut) continue;
        ++live;
        if (voice.loop || voice.channel == Channel::Music) continue;
        if (oldest == nullptr || voice.id < oldest->id) oldest = &voice;
    }
    if (live < kMaxVoices) return true;
    if (oldest != nullptr) {
        oldest->cut = true;
        return true;
    }
    if (!_warnedFull) {
        _warnedFull = true;
        engine::Log::Warning("audio: all " + std::to_string(kMaxVoices) +
                             " voices are looping or music; a new sound was dropped");
    }
    return false;
}

int Mixer::Play(const VoiceParams& params) {
    if (params.clip == nullptr || params.clip->FrameCount() == 0) return -1;
    std::lock_guard lock(_mutex);
    if (!MakeRoom()) return -1;
    Voice voice;
    voice.id = _nextId;
    _nextId = _nextId == INT_MAX ? 0 : _nextId + 1;
    voice.clip = params.clip;
    voice.channel = params.channel;
    voice.volume = ClampVolume(params.volume);
    voice.pitch = ClampPitch(params.pitch);
    voice.loop = params.loop;
    voice.fadeOutSeconds = ClampSeconds(params.fadeOutSeconds);
    const float fadeIn = ClampSeconds(params.fadeInSeconds);
    if (fadeIn > 0.0f) {
        voice.fade = 0.0f;
        voice.fadeRate = 1.0f / fadeIn;
    }
    _voices.push_back(std::move(voice));
    return _voices.back().id;
}

void Mixer::Stop(int id, bool fade) {
    std::lock_guard lock(_mutex);
    Voice* voice = Find(id);
    if (voice == nullptr || voice->ended || voice->cut) return;
    if (fade && voice->fadeOutSeconds > 0.0f) {
        if (voice->fadingOut) return;  // keep the fade already under way
        voice->fadingOut = true;
        voice->fadeTarget = 0.0f;
        voice->fadeRate = 1.0f / voice->fadeOutSeconds;
        return;
    }
    voice->cut = true;
}

bool Mixer::IsPlaying(int id) const {
    std::lock_guard lock(_mutex);
    const Voice* voice = Find(id);
    return voice != nullptr && !voice->ended && !voice->cut;
}

void Mixer::SetVolume(int id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = Find(id)) voice->volume = ClampVolume(volume);
}

void Mixer::SetPitch(int id, float pitch) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = Find(id)) voice->pitch = ClampPitch(pitch);
}

float Mixer::FadeLevel(int id) const {
    std::lock_guard lock(_mutex);
    const Voice* voice = Find(id);
    if (voice == nullptr || voice->ended || voice->cut) return 0.0f;
    return voice->fade;
}

void Mixer::SetChannelVolume(Channel channel, float volume) {
    std::lock_guard lock(_mutex);
    _channelVolume[static_cast<std::size_t>(channel)] = ClampVolume(volume);
}

float Mixer::ChannelVolume(Channel channel) const {
    std::lock_guard lock(_mutex);
    return _channelVolume[static_cast<std::size_t>(channel)];
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = ClampVolume(volume);
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}

int Mixer::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [](const Voice& v) { return !v.ended && !v.cut; }));
}

void Mixer::Update(float realDelta) {
    const float delta = ClampSeconds(realDelta);
    std::lock_guard lock(_mutex);
    for (Voice& voice : _voices) {
        if (voice.fade == voice.fadeTarget) continue;
        const float stepSize = voice.fadeRate * delta;
        if (voice.fade < voice.fadeTarget)
            voice.fade = std::min(voice.fadeTarget, voice.fade + stepSize);
        else
            voice.fade = std::max(voice.fadeTarget, voice.fade - stepSize);
        if (voice.fadingOut && voice.fade <= 0.0f) voice.ended = true;
    }
    // Erasing here, on the caller's thread, keeps clip releases off the device thread.
    std::erase_if(_voices, [](const Voice& v) { return v.ended || (v.cut && v.appliedGain <= 0.0f); });
}

float Mixer::TargetGain(const Voice& voice) const {
    if (voice.cut) return 0.0f;
    return _masterVolume * _channelVolume[static_cast<std::size_t>(voice.channel)] * voice.volume * voice.fade;
}

double Mixer::EndFade(const Voice& voice) {
    // A one-shot track fades out over its last fade-out seconds of playback.
    if (voice.loop || voice.fadeOutSeconds <= 0.0f) return 0.0;
    return 1.0 / (static_cast<double>(voice.fadeOutSeconds) * kSampleRate * voice.pitch);
}

void Mixer::MixVoice(Voice& voice, float* out, int frames) {
    const float target = TargetGain(voice);
    const float start = voice.appliedGain < 0.0f ? target : voice.appliedGain;
    if (voice.cut) {
        // Ramp what is still audible down to silence, then the voice is gone.
        const int ramp = std::min(frames, kRampFrames);
        if (start > 0.0f)
            MixClip(*voice.clip, voice.loop, voice.position, voice.pitch, start, 0.0f, ramp, EndFade(voice), out, ramp);
        voice.appliedGain = 0.0f;
        voice.ended = true;
        return;
    }
    const int ramp = start == target ? 0 : std::min(frames, kRampFrames);
    const int produced =
        MixClip(*voice.clip, voice.loop, voice.position, voice.pitch, start, target, ramp, EndFade(voice), out, frames);
    voice.appliedGain = target;
    if (produced < frames) voice.ended = true;
}

void Mixer::Render(float* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * kOutputChannels, 0.0f);
    std::lock_guard lock(_mutex);
    for (Voice& voice : _voices)
        if (!voice.ended) MixVoice(voice, out, frames);
    for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(_mutex);
    for (Voice& voice : _voices) {
        if (voice.ended) continue;
        if (voice.cut) {
            voice.appliedGain = 0.0f;
            voice.ended = true;
            continue;
        }
        const double length = static_cast<double>(voice.clip->FrameCount());
        voice.position += static_cast<double>(frames) * voice.pitch;
        if (voice.position >= length) {
            if (voice.loop)
                voice.position = std::fmod(voice.position, length);
            else
                voice.ended = true;
        }
        voice.appliedGain = TargetGain(voice);
    }
}

}  // namespace audio
