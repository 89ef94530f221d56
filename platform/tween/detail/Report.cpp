/*
 * Passes each message to the engine's warning log behind a "tween: " prefix.
 */
#include "platform/tween/detail/Report.h"

#include <string>

#include "platform/engine/Log.h"

namespace tween::detail {

void Warn(std::string_view message) { engine::Log::Warning("tween: " + std::string(message)); }

}  // namespace tween::detail
