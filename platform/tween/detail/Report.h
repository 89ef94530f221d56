#pragma once
// Private: the one place the tween library reports misuse, so the prefix stays uniform.

#include <string_view>

namespace tween::detail {

void Warn(std::string_view message);

}  // namespace tween::detail
