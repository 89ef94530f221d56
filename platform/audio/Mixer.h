#pragma once
// The software mixer: voices playing clips on three channels, mixed into interleaved
// stereo floats at 44100 Hz. Pure code with no device, so tests render it offline.
// Every operation takes an internal lock: the device thread renders while the main thread
// plays, stops and fades voices.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio {

enum class Channel { Music = 0, Effects = 1, Interface = 2 };
inline constexpr int kChannelCount = 3;

struct VoiceParams {
    AudioClipPtr clip;
    Channel channel = Channel::Effects;
    float volume = 1.0f;          // 0..1
    float pitch = 1.0f;           // playback rate; 2 is an octave up
    bool loop = false;
    float fadeInSeconds = 0.0f;   // real seconds from silence to full level
    float fadeOutSeconds = 0.0f;  // used by a fading Stop and by the end of a one-shot
};

class Mixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kOutputChannels = 2;
    static constexpr int kMaxVoices = 64;
    // Gain changes are spread over this many frames so volume steps never click.
    static constexpr int kRampFrames = 128;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Returns the voice id (>= 0), or -1 for a null or empty clip. When all voices are busy
    // the oldest one-shot effect or interface voice makes room; without one, -1.
    int Play(const VoiceParams& params);
    // fade: by the voice's fade-out seconds (at once when it has none); otherwise at once.
    // Unknown or ended ids are ignored.
    void Stop(int id, bool fade);
    // True from Play until the voice ends: its clip ran out, its fade-out finished or it
    // was stopped at once. A fading voice still counts as playing.
    bool IsPlaying(int id) const;
    void SetVolume(int id, float volume);
    void SetPitch(int id, float pitch);
    // Fade envelope of a playing voice, 0..1; 0 for ids that are not playing.
    float FadeLevel(int id) const;

    void SetChannelVolume(Channel channel, float volume);
    float ChannelVolume(Channel channel) const;
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Advances fades by real seconds and drops ended voices.
    void Update(float realDelta);
    // Overwrites `out` with frames x 2 interleaved samples, clamped to [-1, 1].
    void Render(float* out, int frames);
    // Moves every voice on as Render would, producing nothing (the silent back end).
    void Advance(int frames);

    int ActiveVoiceCount() const;

private:
    struct Voice {
        int id = -1;
        AudioClipPtr clip;
        Channel channel = Channel::Effects;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        float fadeOutSeconds = 0.0f;
        double position = 0.0;      // in clip frames
        float fade = 1.0f;          // envelope driven by Update
        float fadeTarget = 1.0f;
        float fadeRate = 0.0f;      // envelope units per real second
        bool fadingOut = false;     // ends when the envelope reaches 0
        bool cut = false;           // stopped at once: ramps to silence in the next render
        bool ended = false;
        float appliedGain = -1.0f;  // gain at the end of the last render; -1 before the first
        double fadeEnd = -1.0;      // where a one-shot's end fade ends; -1: the clip's length
    };

    Voice* Find(int id);
    const Voice* Find(int id) const;
    float TargetGain(const Voice& voice) const;
    static double EndFade(const Voice& voice);
    static double FadeEnd(const Voice& voice);
    void MixVoice(Voice& voice, float* out, int frames);
    // Cuts the oldest one-shot when every voice is busy; its clip goes to `released`.
    bool MakeRoom(AudioClipPtr& released);
    // A voice stopped at once still reads a few frames of its clip while it ramps out. Those
    // frames are copied into a clip of their own, so the clip itself (perhaps a whole song) can
    // be let go now rather than after the next render; returns it, for the caller to free
    // outside the lock.
    AudioClipPtr KeepOnlyTheRampOut(Voice& voice);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::array<float, kChannelCount> _channelVolume{1.0f, 1.0f, 1.0f};
    float _masterVolume = 1.0f;
    int _nextId = 0;
    bool _warnedFull = false;
};

}  // namespace audio
