#pragma once
// The game's sounds and music, synthesized in code the first time each is asked for and kept
// as 16-bit samples: effects for the rest of the run, a music track for as long as anybody
// (a playing voice, a caller) holds it, after which asking again makes it again, sample for
// sample the same. Every name below is a clip; the *Music, kEngine and kNitroBurn clips loop
// seamlessly, the engine hum is meant to be played with PlayLoop and its pitch following the
// revolutions (pitch 1 is idle).
//
// Get makes a clip on the calling thread; a song is worth making ahead instead: Prepare hands
// it to the library's worker thread and returns at once. Either way one song is made once
// while it is held, and the library's lock is never held while a song is made, so the main
// thread's clips are not kept waiting behind the worker.
//
// To listen to a clip, write it out with WriteWav (platform/audio/WavWriter.h), for example
// from a scratch test: WriteWav(*ClipLibrary::Get(audio::clips::kMenuMusic), "/tmp/menu.wav").

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRequest.h"

namespace audio {

namespace clips {
inline constexpr const char* kClick = "click";
inline constexpr const char* kBuy = "buy";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kCountdown = "countdown";
inline constexpr const char* kGo = "go";
inline constexpr const char* kFuel = "fuel";
inline constexpr const char* kNitro = "nitro";
inline constexpr const char* kNitroBurn = "nitro_burn";
inline constexpr const char* kCrash = "crash";
inline constexpr const char* kWin = "win";
inline constexpr const char* kFail = "fail";
inline constexpr const char* kRankUp = "rank_up";
inline constexpr const char* kEngine = "engine";
inline constexpr const char* kMenuMusic = "music_menu";
inline constexpr const char* kDriveMusic1 = "music_drive_1";
inline constexpr const char* kDriveMusic2 = "music_drive_2";
inline constexpr const char* kDriveMusic3 = "music_drive_3";
}  // namespace clips

class ClipLibrary {
public:
    // The clip of that name, made on first use (music: on first use since it was last let go)
    // on the calling thread; a song another thread is making is waited for, not made twice.
    // Null for an unknown name (logged once per name).
    static AudioClipPtr Get(std::string_view name);
    // The clip of that name made on the library's worker thread, in the order asked for; the
    // request is ready at once for a clip already made. Null for an unknown name.
    static ClipRequestPtr Prepare(std::string_view name);
    // Seconds of the clip of that name, worked out without making a song; 0 for an unknown name.
    static float LengthSeconds(std::string_view name);
    // Every name Get knows, in a fixed order.
    static std::vector<std::string> Names();
    // Whether the clip of that name is made to loop.
    static bool IsLoop(std::string_view name);
    // The in-game music tracks, in order: the location scenes rotate through these.
    static std::vector<AudioClipPtr> DriveMusic();

    // The songs made in this run so far, by where they were made, and how many are held now.
    struct SongCounts {
        int madeByCallers = 0;  // by Get, on the asking thread
        int madeOnWorker = 0;   // for Prepare
        int held = 0;
    };
    static SongCounts Songs();
};

}  // namespace audio
