/*
 * Connects a Mixer to the default output device through SDL's callback audio. Once the device is
 * unpaused, SDL's own thread pulls blocks through Callback into Mixer::Render, which is why Pump
 * has nothing to do. The mixer is borrowed, not owned, and must outlive the back end.
 */
#include <SDL.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace audio {
namespace {

class SdlAudioBackend final : public IAudioBackend {
public:
    SdlAudioBackend(Mixer& mixer, SDL_AudioDeviceID device) : _mixer(mixer), _device(device) {}

    ~SdlAudioBackend() override {
        // Closing waits for a running callback to finish, so nothing reads the mixer after this
        // line; the subsystem goes second because the device belongs to it.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsSilent() const override { return false; }
    void Pump(float) override {}

    static void Callback(void* userdata, Uint8* stream, int length) {
        auto* mixer = static_cast<Mixer*>(userdata);
        // SDL counts bytes: a stereo float frame takes 8, so 8192 bytes are 1024 frames.
        const int frames = length / static_cast<int>(sizeof(float) * Mixer::kOutputChannels);
        mixer->Render(reinterpret_cast<float*>(stream), frames);
    }

private:
    Mixer& _mixer;
    SDL_AudioDeviceID _device;
};

}  // namespace

std::unique_ptr<IAudioBackend> CreateDeviceBackend(Mixer& mixer, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device really takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (error != nullptr) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>(mixer, device);
    // SDL opens devices paused, so no callback runs before this call.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

}  // namespace audio
