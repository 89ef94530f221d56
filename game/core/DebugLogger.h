#pragma once
// Logging with colour tags: Log("Finish Fail", Color::Red()) logs
// "<color=#FF0000>Finish Fail</color>".

#include <string>
#include <string_view>

#include "game/core/Color.h"

namespace game {

class DebugLogger {
public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const Color& messageColor);
    // "<color=#RRGGBB>" + message + "</color>"
    static std::string Wrap(std::string_view message, const Color& messageColor);
};

}  // namespace game
