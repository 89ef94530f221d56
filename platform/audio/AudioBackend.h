#pragma once
// Where the mixed sound goes. A back end is chosen once, when the sound manager is made.

#include <memory>
#include <string>

namespace audio {

class Mixer;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual bool IsSilent() const = 0;
    // Called from the sound manager's Update with the real seconds since the last call.
    // A device back end has nothing to do (the device pulls); the silent one moves the
    // voices on so that sounds still end on time.
    virtual void Pump(float realDelta) = 0;
};

std::unique_ptr<IAudioBackend> CreateSilentBackend(Mixer& mixer);
// Opens the default output device, or returns null (with the reason in `error`) when there
// is none. The device callback renders from `mixer`, which must outlive the back end.
std::unique_ptr<IAudioBackend> CreateDeviceBackend(Mixer& mixer, std::string* error);

}  // namespace audio
