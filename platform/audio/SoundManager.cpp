/*
 * Keeps the music bookkeeping on top of the mixer: which voice ids are music, which of them
 * survive a scene change, and which starts still wait for a clip. Effects, interface sounds and
 * loops go straight to the mixer and are known only by the id handed to the caller. Update drives
 * what happens over time, in a fixed order: the back end, the mixer's fades, the dropping of
 * finished tracks, then the waiting starts.
 */
#include "platform/audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

std::unique_ptr<SoundManager>& GlobalSlot() {
    static std::unique_ptr<SoundManager> slot;
    return slot;
}

}  // namespace

// Both are defined here because destroying _backend needs the complete IAudioBackend, which the
// header only forward-declares.
SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

std::unique_ptr<SoundManager> SoundManager::Create(bool silent) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<SoundManager> manager(new SoundManager());
    if (!silent) {
        std::string error;
        manager->_backend = CreateDeviceBackend(manager->_mixer, &error);
        if (manager->_backend == nullptr)
            engine::Log::Warning("audio: no sound device (" + error + "); continuing without sound");
    }
    // Silent runs and a failed device open both end up here, so _backend is set once Create
    // returns and Update and IsSilent use it unchecked.
    if (manager->_backend == nullptr) manager->_backend = CreateSilentBackend(manager->_mixer);
    return manager;
}

SoundManager& SoundManager::Instance() {
    auto& slot = GlobalSlot();
    if (slot == nullptr) slot = Create(true);
    return *slot;
}

// The previous manager is destroyed here, so a reference kept from an earlier Instance() must not
// be used afterwards.
void SoundManager::InstallInstance(std::unique_ptr<SoundManager> manager) { GlobalSlot() = std::move(manager); }

int SoundManager::PlayMusic(const AudioClipPtr& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds) {
    VoiceParams params;
    params.clip = clip;
    params.channel = Channel::Music;
    params.volume = volume;
    params.loop = loop;
    params.fadeInSeconds = fadeInSeconds;
    params.fadeOutSeconds = fadeOutSeconds;
    const int id = _mixer.Play(params);
    if (id >= 0) _music.push_back({id, persist});
    return id;
}

int SoundManager::PlayMusicWhenReady(ClipRequestPtr clip, float volume, bool loop, bool persist, float fadeInSeconds,
                                     float fadeOutSeconds) {
    if (clip == nullptr) return -1;
    if (clip->Ready()) return PlayMusic(clip->Clip(), volume, loop, persist, fadeInSeconds, fadeOutSeconds);
    _waitingMusic.push_back({std::move(clip), volume, loop, persist, fadeInSeconds, fadeOutSeconds});
    // Here -1 means queued rather than refused; the caller never learns the id of a track that
    // starts later.
    return -1;
}

void SoundManager::StopMusic(int id) { _mixer.Stop(id, true); }

void SoundManager::StopAllMusic() {
    // _music keeps its entries: fading tracks still count as playing, and Update drops them when
    // they end.
    for (const MusicTrack& track : _music) _mixer.Stop(track.id, true);
    _waitingMusic.clear();
}

int SoundManager::PlaySound(const AudioClipPtr& clip, float volume) {
    return _mixer.Play({.clip = clip, .channel = Channel::Effects, .volume = volume});
}

int SoundManager::PlayUISound(const AudioClipPtr& clip, float volume) {
    return _mixer.Play({.clip = clip, .channel = Channel::Interface, .volume = volume});
}

int SoundManager::PlayLoop(const AudioClipPtr& clip, float volume, float pitch) {
    return _mixer.Play({.clip = clip, .channel = Channel::Effects, .volume = volume, .pitch = pitch, .loop = true});
}

void SoundManager::SetVoicePitch(int id, float pitch) { _mixer.SetPitch(id, pitch); }
void SoundManager::SetVoiceVolume(int id, float volume) { _mixer.SetVolume(id, volume); }
void SoundManager::StopSound(int id) { _mixer.Stop(id, false); }
bool SoundManager::IsPlaying(int id) const { return _mixer.IsPlaying(id); }

void SoundManager::SetMusicVolume(float volume) { _mixer.SetChannelVolume(Channel::Music, volume); }
float SoundManager::MusicVolume() const { return _mixer.ChannelVolume(Channel::Music); }

void SoundManager::SetSoundVolume(float volume) {
    _mixer.SetChannelVolume(Channel::Effects, volume);
    _mixer.SetChannelVolume(Channel::Interface, volume);
}
float SoundManager::SoundVolume() const { return _mixer.ChannelVolume(Channel::Effects); }

void SoundManager::SetMasterVolume(float volume) { _mixer.SetMasterVolume(volume); }
float SoundManager::MasterVolume() const { return _mixer.MasterVolume(); }

void SoundManager::OnSceneChanged() {
    for (const MusicTrack& track : _music)
        if (!track.persist) _mixer.Stop(track.id, true);
    std::erase_if(_waitingMusic, [](const WaitingMusic& music) { return !music.persist; });
}

void SoundManager::Update(float realDelta) {
    // The silent back end moves voices on in Pump and marks those that ran out, so the mixer's
    // Update can erase them in the same frame.
    _backend->Pump(realDelta);
    _mixer.Update(realDelta);
    std::erase_if(_music, [this](const MusicTrack& track) { return !_mixer.IsPlaying(track.id); });
    for (auto waiting = _waitingMusic.begin(); waiting != _waitingMusic.end();) {
        if (!waiting->clip->Ready()) {
            ++waiting;
            continue;
        }
        // Moved out first because the erase destroys the entry. Starting after the mixer's Update
        // means a fade-in takes its first step in the next frame.
        const WaitingMusic music = std::move(*waiting);
        waiting = _waitingMusic.erase(waiting);
        PlayMusic(music.clip->Clip(), music.volume, music.loop, music.persist, music.fadeInSeconds,
                  music.fadeOutSeconds);
    }
}

bool SoundManager::IsSilent() const { return _backend->IsSilent(); }

}  // namespace audio
