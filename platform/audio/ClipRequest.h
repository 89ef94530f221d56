#pragma once
// A clip asked for ahead of time (ClipLibrary::Prepare): it is made on the sound library's
// worker thread while the asker goes on, and handed over once, when it is made. Holding the
// request holds the clip from then on, as holding the clip itself would; letting go of it
// earlier drops the work, or the clip once it is made.

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace audio {

class ClipRequest {
public:
    explicit ClipRequest(std::string name) : _name(std::move(name)) {}
    ClipRequest(const ClipRequest&) = delete;
    ClipRequest& operator=(const ClipRequest&) = delete;

    const std::string& Name() const { return _name; }
    // Whether the clip has been handed over; never waits.
    bool Ready() const { return _ready.load(std::memory_order_acquire); }
    // The clip once Ready(), null before.
    AudioClipPtr Clip() const { return Ready() ? _clip : nullptr; }

    // Hands the clip over; called once, by whoever made it.
    void Fulfil(AudioClipPtr clip) {
        _clip = std::move(clip);
        _ready.store(true, std::memory_order_release);
    }

private:
    std::string _name;
    AudioClipPtr _clip;
    std::atomic<bool> _ready{false};
};

using ClipRequestPtr = std::shared_ptr<const ClipRequest>;

}  // namespace audio
