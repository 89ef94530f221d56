#include "game/core/SoundBridge.h"

namespace game {
namespace {
float g_music = 1.0f;
float g_sounds = 1.0f;
}  // namespace

// Until the sound manager is wired in, volumes are remembered and plays are silent.
int SoundBridge::PlayMusic(const std::string&, float, bool, bool, float, float) { return -1; }
void SoundBridge::StopAllMusic() {}
void SoundBridge::PlaySound(const std::string&, float) {}
void SoundBridge::PlayUISound(const std::string&, float) {}
void SoundBridge::SetGlobalMusicVolume(float volume) { g_music = volume; }
void SoundBridge::SetGlobalSoundsVolume(float volume) { g_sounds = volume; }
float SoundBridge::GlobalMusicVolume() { return g_music; }
float SoundBridge::GlobalSoundsVolume() { return g_sounds; }

}  // namespace game
