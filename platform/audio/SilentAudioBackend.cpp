#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace audio {
namespace {

class SilentAudioBackend final : public IAudioBackend {
public:
    explicit SilentAudioBackend(Mixer& mixer) : _mixer(mixer) {}

    bool IsSilent() const override { return true; }

    void Pump(float realDelta) override {
        if (!(realDelta > 0.0f)) return;
        // Carry the fraction of a frame so that many short steps add up exactly.
        _pending += static_cast<double>(realDelta) * Mixer::kSampleRate;
        const double whole = std::floor(_pending);
        _pending -= whole;
        _mixer.Advance(static_cast<int>(std::min(whole, 1.0e9)));
    }

private:
    Mixer& _mixer;
    double _pending = 0.0;
};

}  // namespace

std::unique_ptr<IAudioBackend> CreateSilentBackend(Mixer& mixer) {
    return std::make_unique<SilentAudioBackend>(mixer);
}

}  // namespace audio
