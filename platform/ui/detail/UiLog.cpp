/*
 * Puts "UI: " in front of each message and passes it to the engine log.
 */
#include "platform/ui/detail/UiLog.h"

#include <string>

#include "platform/engine/Log.h"

namespace ui::detail {

void LogWarning(std::string_view message) { engine::Log::Warning(std::string("UI: ").append(message)); }
void LogError(std::string_view message) { engine::Log::Error(std::string("UI: ").append(message)); }

}  // namespace ui::detail
