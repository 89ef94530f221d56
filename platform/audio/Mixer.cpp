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
// The end fade counts down to `fadeEnd`, the clip's length unless the voice reads a copy of
// the clip's last few frames (see KeepOnlyTheRampOut).
template <int Channels, typename SampleT>
int MixFrames(const SampleT* src, float unit, std::size_t frameCount, bool loop, double& position, float pitch,
              float startGain, float endGain, int ramp, double endFade, double fadeEnd, float* out, int frames) {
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
                (endFade > 0.0 ? gain * static_cast<float>(std::min(1.0, (fadeEnd - position) * endFade)) : gain) *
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
            int ramp, double endFade, double fadeEnd, float* out, int frames) {
    const std::size_t n = clip.FrameCount();
    if (clip.SampleFormat() == AudioClip::Format::Pcm16) {
        const std::int16_t* src = clip.Pcm16Samples().data();
        constexpr float unit = 1.0f / AudioClip::kPcm16Scale;
        return clip.Channels() == 1
                   ? MixFrames<1>(src, unit, n, loop, position, pitch, startGain, endGain, ramp, endFade, fadeEnd, out, frames)
                   : MixFrames<2>(src, unit, n, loop, position, pitch, startGain, endGain, ramp, endFade, fadeEnd, out, frames);
    }
    const float* src = clip.FloatSamples().data();
    return clip.Channels() == 1
               ? MixFrames<1>(src, 1.0f, n, loop, position, pitch, startGain, endGain, ramp, endFade, fadeEnd, out, frames)
               : MixFrames<2>(src, 1.0f, n, loop, position, pitch, startGain, endGain, ramp, endFade, fadeEnd, out, frames);
}

// Frames [first, first + count) of a clip (wrapping round for a loop), in its own format.
AudioClipPtr CopyFrames(const AudioClip& clip, std::size_t first, std::size_t count) {
    const auto channels = static_cast<std::size_t>(clip.Channels());
    const std::size_t frames = clip.FrameCount();
    if (clip.SampleFormat() == AudioClip::Format::Pcm16) {
        std::vector<std::int16_t> part;
        part.reserve(count * channels);
        for (std::size_t f = 0; f < count; ++f)
            for (std::size_t c = 0; c < channels; ++c) part.push_back(clip.Pcm16Samples()[((first + f) % frames) * channels + c]);
        return AudioClip::CreatePcm16(clip.Name(), clip.Channels(), std::move(part));
    }
    std::vector<float> part;
    part.reserve(count * channels);
    for (std::size_t f = 0; f < count; ++f)
        for (std::size_t c = 0; c < channels; ++c) part.push_back(clip.FloatSamples()[((first + f) % frames) * channels + c]);
    return AudioClip::Create(clip.Name(), clip.Channels(), std::move(part));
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

bool Mixer::MakeRoom(AudioClipPtr& released) {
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
        released = KeepOnlyTheRampOut(*oldest);
        return true;
    }
    if (!_warnedFull) {
        _warnedFull = true;
        engine::Log::Warning("audio: all " + std::to_string(kMaxVoices) +
                             " voices are looping or music; a new sound was dropped");
    }
    return false;
}

AudioClipPtr Mixer::KeepOnlyTheRampOut(Voice& voice) {
    // The next render reads at most kRampFrames steps of `pitch` from here, and one frame more
    // to interpolate towards; a copy of those frames stands in for the clip from now on.
    const AudioClip& clip = *voice.clip;
    const std::size_t frames = clip.FrameCount();
    const double length = static_cast<double>(frames);
    double position = voice.position;
    if (position >= length) position = voice.loop ? std::fmod(position, length) : length;
    const auto first = static_cast<std::size_t>(static_cast<std::int64_t>(position));
    std::size_t count = static_cast<std::size_t>(std::ceil(kRampFrames * static_cast<double>(voice.pitch))) + 3;
    if (!voice.loop) count = std::min(count, frames - first);  // a one-shot still ends where it ended
    if (voice.fadeEnd < 0.0) voice.fadeEnd = length;
    voice.fadeEnd -= static_cast<double>(first);
    voice.position = position - static_cast<double>(first);
    AudioClipPtr whole = std::move(voice.clip);
    voice.clip = CopyFrames(*whole, first, count);
    return whole;
}

int Mixer::Play(const VoiceParams& params) {
    if (params.clip == nullptr || params.clip->FrameCount() == 0) return -1;
    AudioClipPtr released;  // a clip let go by MakeRoom is freed after the lock is given up
    std::lock_guard lock(_mutex);
    if (!MakeRoom(released)) return -1;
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
    AudioClipPtr released;  // freed after the lock is given up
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
    released = KeepOnlyTheRampOut(*voice);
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
    // A voice stopped at once keeps only the frames its ramp-out reads at its last pitch.
    if (Voice* voice = Find(id); voice != nullptr && !voice->cut) voice->pitch = ClampPitch(pitch);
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

double Mixer::FadeEnd(const Voice& voice) {
    return voice.fadeEnd >= 0.0 ? voice.fadeEnd : static_cast<double>(voice.clip->FrameCount());
}

void Mixer::MixVoice(Voice& voice, float* out, int frames) {
    const float target = TargetGain(voice);
    const float start = voice.appliedGain < 0.0f ? target : voice.appliedGain;
    if (voice.cut) {
        // Ramp what is still audible down to silence, then the voice is gone.
        const int ramp = std::min(frames, kRampFrames);
        if (start > 0.0f)
            MixClip(*voice.clip, voice.loop, voice.position, voice.pitch, start, 0.0f, ramp, EndFade(voice),
                    FadeEnd(voice), out, ramp);
        voice.appliedGain = 0.0f;
        voice.ended = true;
        return;
    }
    const int ramp = start == target ? 0 : std::min(frames, kRampFrames);
    const int produced = MixClip(*voice.clip, voice.loop, voice.position, voice.pitch, start, target, ramp,
                                 EndFade(voice), FadeEnd(voice), out, frames);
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
