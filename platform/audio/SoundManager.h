#pragma once
// The game's sound manager: music with fades and scene persistence, one-shot effects,
// interface sounds, looped effect voices (the engine hum), and the global volumes.
//
// All calls come from the main thread. The lead's frame loop calls Update(realDelta) once
// per frame and OnSceneChanged() after each scene load. The game reaches the one running
// manager through Instance(); tests make their own with Create(true).

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRequest.h"
#include "platform/audio/Mixer.h"

namespace audio {

class IAudioBackend;

class SoundManager {
public:
    // silent: no device is opened (headless runs, tests). Otherwise the default output device
    // is opened; when that fails one warning is logged and the manager plays silently.
    static std::unique_ptr<SoundManager> Create(bool silent);

    // The manager the game plays through. Until one is installed, a silent one is made on
    // first use, so game code under test never needs a device.
    static SoundManager& Instance();
    // Replaces the global manager (null removes it); call before the platform layer shuts down.
    static void InstallInstance(std::unique_ptr<SoundManager> manager);

    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Returns the music id (>= 0); -1 and nothing played for a null clip. A non-looping track
    // also fades out over its last fadeOutSeconds. persist: survives OnSceneChanged.
    int PlayMusic(const AudioClipPtr& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                  float fadeOutSeconds);
    // PlayMusic of a clip still being made (ClipLibrary::Prepare), started as soon as it is
    // ready: at once when it already is, otherwise at the first Update after. Until then,
    // StopAllMusic calls the start off, and so does a scene change unless it persists. Returns
    // the music id when the track started at once, otherwise -1 (also for a null request).
    int PlayMusicWhenReady(ClipRequestPtr clip, float volume, bool loop, bool persist, float fadeInSeconds,
                           float fadeOutSeconds);
    void StopMusic(int id);  // fades out by the track's own fade-out
    void StopAllMusic();     // each track fades out by its own fade-out; waiting starts are called off

    int PlaySound(const AudioClipPtr& clip, float volume = 1.0f);    // one-shot on effects
    int PlayUISound(const AudioClipPtr& clip, float volume = 1.0f);  // one-shot on interface
    // A looping effect voice whose pitch and volume the caller keeps changing; -1 for null.
    int PlayLoop(const AudioClipPtr& clip, float volume = 1.0f, float pitch = 1.0f);
    void SetVoicePitch(int id, float pitch);
    void SetVoiceVolume(int id, float volume);
    void StopSound(int id);  // at once (with a click-free ramp)

    // True while the music or sound with this id is playing (fading out counts).
    bool IsPlaying(int id) const;

    void SetMusicVolume(float volume);  // the profile's music value
    float MusicVolume() const;
    void SetSoundVolume(float volume);  // the profile's sound value: effects and interface
    float SoundVolume() const;
    void SetMasterVolume(float volume);  // 0 while an advertisement covers the screen
    float MasterVolume() const;

    // Stops every music track that was not started to persist, each by its fade-out, and calls
    // off such tracks still waiting for their clips.
    void OnSceneChanged();
    // Advances fades by real seconds (they ignore the game's time scale) and starts the
    // waiting music whose clips are ready.
    void Update(float realDelta);

    bool IsSilent() const;
    // The mixer itself, for offline rendering in tests.
    Mixer& GetMixer() { return _mixer; }

private:
    SoundManager();

    struct MusicTrack {
        int id;
        bool persist;
    };

    struct WaitingMusic {
        ClipRequestPtr clip;
        float volume;
        bool loop;
        bool persist;
        float fadeInSeconds;
        float fadeOutSeconds;
    };

    Mixer _mixer;  // declared before the back end: the device must close before it goes
    std::unique_ptr<IAudioBackend> _backend;
    std::vector<MusicTrack> _music;
    std::vector<WaitingMusic> _waitingMusic;
};

}  // namespace audio
