#pragma once
// The game's door to the sound manager: clips are named, the manager finds them.

#include <memory>
#include <string>

namespace game {

class SoundBridge {
public:
    // Returns the music id, or -1 when nothing plays.
    static int PlayMusic(const std::string& clip, float volume, bool loop, bool persist, float fadeIn, float fadeOut);
    static void StopAllMusic();
    // Keeps a music clip made for as long as the returned handle lives, so that playing it
    // again does not make it again (empty for an unknown clip).
    static std::shared_ptr<const void> HoldClip(const std::string& clip);
    // Seconds of the clip; 0 for an unknown one.
    static float ClipLength(const std::string& clip);
    static void PlaySound(const std::string& clip, float volume = 1.0f);
    static void PlayUISound(const std::string& clip, float volume = 1.0f);
    static void SetGlobalMusicVolume(float volume);
    static void SetGlobalSoundsVolume(float volume);
    static float GlobalMusicVolume();
    static float GlobalSoundsVolume();
};

}  // namespace game
