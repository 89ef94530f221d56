#pragma once
// The renderer's one way to the log, so every message carries the same prefix.

#include <string_view>

namespace render::detail {

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace render::detail
