/*
 * Static functions that turn a clip name into a clip through the clip library and hand it to the
 * one sound manager. Music can also go in two steps: PrepareClip gives a handle, which
 * PlayMusicWhenReady later passes on. The two global volumes are kept here as well as being sent
 * to the manager.
 */
#include "game/core/SoundBridge.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundManager.h"

namespace game {
namespace {
// Last volumes set through this class, 1.0 until then. The getters answer from these without
// asking the manager, so a volume set directly on the manager does not show in them.
float g_music = 1.0f;
float g_sounds = 1.0f;
}  // namespace

int SoundBridge::PlayMusic(const std::string& clip, float volume, bool loop, bool persist, float fadeIn,
                           float fadeOut) {
    // An empty name stops here, before any library lookup, so music already playing is left alone.
    if (clip.empty()) return -1;
    return audio::SoundManager::Instance().PlayMusic(audio::ClipLibrary::Get(clip), volume, loop, persist, fadeIn,
                                                     fadeOut);
}

void SoundBridge::PlayMusicWhenReady(const std::shared_ptr<const audio::ClipRequest>& clip, float volume, bool loop,
                                     bool persist, float fadeIn, float fadeOut) {
    audio::SoundManager::Instance().PlayMusicWhenReady(clip, volume, loop, persist, fadeIn, fadeOut);
}

void SoundBridge::StopAllMusic() { audio::SoundManager::Instance().StopAllMusic(); }

std::shared_ptr<const audio::ClipRequest> SoundBridge::PrepareClip(const std::string& clip) {
    if (clip.empty()) return nullptr;
    return audio::ClipLibrary::Prepare(clip);
}

float SoundBridge::ClipLength(const std::string& clip) { return audio::ClipLibrary::LengthSeconds(clip); }

void SoundBridge::PlaySound(const std::string& clip, float volume) {
    audio::SoundManager::Instance().PlaySound(audio::ClipLibrary::Get(clip), volume);
}

void SoundBridge::PlayUISound(const std::string& clip, float volume) {
    audio::SoundManager::Instance().PlayUISound(audio::ClipLibrary::Get(clip), volume);
}

void SoundBridge::SetGlobalMusicVolume(float volume) {
    g_music = volume;
    audio::SoundManager::Instance().SetMusicVolume(volume);
}

void SoundBridge::SetGlobalSoundsVolume(float volume) {
    g_sounds = volume;
    audio::SoundManager::Instance().SetSoundVolume(volume);
}

float SoundBridge::GlobalMusicVolume() { return g_music; }
float SoundBridge::GlobalSoundsVolume() { return g_sounds; }

}  // namespace game
