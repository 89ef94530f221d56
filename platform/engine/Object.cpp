/*
 * Numbers objects from 1 and, once a handle is asked for, shares a liveness record whose pointer
 * the destructor clears, making remaining Refs read as none.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : _instanceId(g_nextInstanceId++) {}

Object::~Object() {
    if (_liveness) _liveness->object = nullptr;
}

const std::shared_ptr<Liveness>& Object::LivenessHandle() const {
    if (!_liveness) {
        _liveness = std::make_shared<Liveness>();
        _liveness->object = const_cast<Object*>(this);
    }
    return _liveness;
}

}  // namespace engine
