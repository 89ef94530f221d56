#pragma once
// RGBA colour with the named colours the game's logger and screens use.

namespace game {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace game
