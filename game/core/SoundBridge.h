#pragma once
// The game's door to the sound manager: clips are named, the manager finds them.

#include <memory>
#include <string>

namespace audio {
class ClipRequest;
}

namespace game {

class SoundBridge {
public:
    // Returns the music id, or -1 when nothing plays.
    static int PlayMusic(const std::string& clip, float volume, bool loop, bool persist, float fadeIn, float fadeOut);
    // PlayMusic of a clip asked for with PrepareClip, started once it is made (at once when it
    // is); StopAllMusic or a scene change (unless persist) calls off a start still waiting.
    static void PlayMusicWhenReady(const std::shared_ptr<const audio::ClipRequest>& clip, float volume, bool loop,
                                   bool persist, float fadeIn, float fadeOut);
    static void StopAllMusic();
    // Has a music clip made on the sound library's worker thread, never on the calling one, and
    // keeps it made for as long as the returned handle lives, so that playing it again does not
    // make it again (empty for an unknown clip).
    static std::shared_ptr<const audio::ClipRequest> PrepareClip(const std::string& clip);
    // Seconds of the clip, known without making a song; 0 for an unknown one.
    static float ClipLength(const std::string& clip);
    static void PlaySound(const std::string& clip, float volume = 1.0f);
    static void PlayUISound(const std::string& clip, float volume = 1.0f);
    static void SetGlobalMusicVolume(float volume);
    static void SetGlobalSoundsVolume(float volume);
    static float GlobalMusicVolume();
    static float GlobalSoundsVolume();
};

}  // namespace game
