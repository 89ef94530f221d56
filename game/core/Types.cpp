/*
 * Maps enumeration values to their member names through tables indexed by the numeric value, and
 * maps location names back by searching the same table. Table order must therefore follow the
 * enumerations in Types.h, and a new member needs its name added at the matching place.
 */
#include "game/core/Types.h"

#include <array>

namespace game {
namespace {
// Gives "?" for a value outside the table, so a bad number from a cast can still be logged. The
// views point at string literals and stay valid after the call.
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int v) {
    return (v >= 0 && v < static_cast<int>(N)) ? names[v] : std::string_view("?");
}
}  // namespace

std::string_view EnumName(StateGameEnum v) {
    static constexpr std::array<std::string_view, 3> n{"Menu", "Pause", "Game"};
    return Pick(n, static_cast<int>(v));
}
std::string_view EnumName(TypeModeEnum v) {
    static constexpr std::array<std::string_view, 2> n{"FreeRide", "Career"};
    return Pick(n, static_cast<int>(v));
}
std::string_view EnumName(TypeLocationEnum v) {
    static constexpr std::array<std::string_view, 5> n{"None", "Location1", "Location2", "Location3", "Location4"};
    return Pick(n, static_cast<int>(v));
}
std::string_view EnumName(TypeCarEnum v) {
    static constexpr std::array<std::string_view, 9> n{"Car1", "Car2", "Car3", "Car4", "Car5",
                                                       "Car6", "Car7", "Car8", "Car9"};
    return Pick(n, static_cast<int>(v));
}
std::string_view EnumName(TypeColorEnum v) {
    static constexpr std::array<std::string_view, 11> n{"Color1", "Color2", "Color3", "Color4", "Color5", "Color6",
                                                        "Color7", "Color8", "Color9", "Color10", "Color11"};
    return Pick(n, static_cast<int>(v));
}
std::string_view EnumName(TypeLanguageEnum v) {
    static constexpr std::array<std::string_view, 2> n{"English", "Russian"};
    return Pick(n, static_cast<int>(v));
}
// Shares the achievement table by number, which holds only while both enumerations list the same
// members in the same order.
std::string_view EnumName(StatisticValues v) { return EnumName(static_cast<AchievementNames>(static_cast<int>(v))); }
std::string_view EnumName(AchievementNames v) {
    static constexpr std::array<std::string_view, 10> n{
        "WinFirstRace",   "ChangeColor",    "BuyCar",         "BuyExpensiveCar", "UnlockAllCar",
        "FinishRaceLoc1", "FinishRaceLoc2", "FinishRaceLoc3", "FinishRaceLoc4",  "FinishAllRace"};
    return Pick(n, static_cast<int>(v));
}

// The match is exact and case-sensitive. The loop includes 0, so "None" parses to
// TypeLocationEnum::None, while an unknown or empty name gives nothing.
std::optional<TypeLocationEnum> ParseLocation(std::string_view name) {
    for (int i = 0; i <= kLocationCount; ++i) {
        if (EnumName(static_cast<TypeLocationEnum>(i)) == name) return static_cast<TypeLocationEnum>(i);
    }
    return std::nullopt;
}

}  // namespace game
