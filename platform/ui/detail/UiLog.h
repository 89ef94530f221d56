#pragma once
// The one place where the interface writes to the engine log.

#include <string_view>

namespace ui::detail {

void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace ui::detail
