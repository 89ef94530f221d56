#pragma once
// Writes a clip as a 16-bit PCM WAV file, so that a developer can listen to what the game
// synthesizes with any player, e.g. `aplay /tmp/coin.wav`. Returns false (logged) on failure.

#include <string>

#include "platform/audio/AudioClip.h"

namespace audio {

bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace audio
