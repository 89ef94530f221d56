#include "platform/audio/AudioClip.h"

#include "platform/engine/Log.h"

namespace audio {

AudioClip::AudioClip(Key, std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels), _samples(std::move(samples)) {}

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        engine::Log::Error("audio: clip \"" + name + "\" has " + std::to_string(channels) +
                           " channels; only mono and stereo are supported");
        return nullptr;
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        engine::Log::Error("audio: clip \"" + name + "\" ends in the middle of a stereo frame");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, std::move(samples));
}

}  // namespace audio
