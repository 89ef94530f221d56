#include "platform/engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : _liveness(std::make_shared<Liveness>()), _instanceId(g_nextInstanceId++) {
    _liveness->object = this;
}

Object::~Object() { _liveness->object = nullptr; }

}  // namespace engine
