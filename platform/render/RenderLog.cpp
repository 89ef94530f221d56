/*
 * Puts the same prefix in front of each message and passes it to the engine log at the matching
 * level: "x" is logged as "Render: x".
 */
#include "platform/render/RenderLog.h"

#include <string>

#include "platform/engine/Log.h"

namespace render::detail {
namespace {

std::string Prefixed(std::string_view message) {
    std::string text = "Render: ";
    text += message;
    return text;
}

}  // namespace

void LogInfo(std::string_view message) { engine::Log::Info(Prefixed(message)); }
void LogWarning(std::string_view message) { engine::Log::Warning(Prefixed(message)); }
void LogError(std::string_view message) { engine::Log::Error(Prefixed(message)); }

}  // namespace render::detail
