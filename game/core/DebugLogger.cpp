/*
 * Adds colour markup to messages and passes them to the engine's info log.
 */
#include "game/core/DebugLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"

namespace game {

std::string DebugLogger::Wrap(std::string_view message, const Color& c) {
    // Clamping keeps each channel at two hex digits, so six digits and the terminator fit the
    // buffer. A value of 0.5 becomes 128, or 80; alpha is ignored.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return "<color=#" + std::string(hex) + ">" + std::string(message) + "</color>";
}

void DebugLogger::Log(std::string_view message) { engine::Log::Info(message); }

void DebugLogger::Log(std::string_view message, const Color& messageColor) {
    engine::Log::Info(Wrap(message, messageColor));
}

}  // namespace game
