/*
 * Defines the enumerations shared across the game, with two helpers around them: EnumName gives a
 * member's text, and InRange tests a raw number before it is cast to the enumeration. Adding a
 * member touches three places that must agree: the enumeration, its range or count constant here,
 * and its name table in Types.cpp where it has one.
 */
#pragma once
// Game-wide enumerations. Values are stored in the profile and in data files: never renumber.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class StateGameEnum { Menu = 0, Pause = 1, Game = 2 };
enum class TypeModeEnum { FreeRide = 0, Career = 1 };
enum class TypeRaceEnum { None = 0, TimeAttack = 1, Sprint = 2, RaceLap = 3, RaceKnockout = 4 };
enum class TypeLocationEnum { None = 0, Location1 = 1, Location2 = 2, Location3 = 3, Location4 = 4 };
// Numbering starts at 0 with a real car, so unlike locations there is no value meaning none.
enum class TypeCarEnum { Car1 = 0, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9 };
enum class TypeColorEnum { Color1 = 0, Color2, Color3, Color4, Color5, Color6, Color7, Color8, Color9, Color10, Color11 };
enum class TypeLanguageEnum { English = 0, Russian = 1 };
enum class UnlockType { Money = 0, DailyReward = 1 };
enum class CarParameterType { Speed = 0, Acceleration = 1, Power = 2 };
// The underlying type is one byte, so a cast wraps: 256 would become WinRace. Test the int with
// InRange before casting.
enum class DailyQuestType : std::uint8_t { WinRace = 0, ChangeColor = 1, UnlockCar = 2, LevelUp = 3, UnlockLocation = 4 };
// Must match AchievementNames member for member, because EnumName converts between the two by
// number.
enum class StatisticValues {
    WinFirstRace = 0, ChangeColor, BuyCar, BuyExpensiveCar, UnlockAllCar,
    FinishRaceLoc1, FinishRaceLoc2, FinishRaceLoc3, FinishRaceLoc4, FinishAllRace
};
enum class AchievementNames {
    WinFirstRace = 0, ChangeColor, BuyCar, BuyExpensiveCar, UnlockAllCar,
    FinishRaceLoc1, FinishRaceLoc2, FinishRaceLoc3, FinishRaceLoc4, FinishAllRace
};
enum class InterstitialType { Interstitial = 0, InterstitialStart = 1 };
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
enum class ConnectionState { Disconnected = 0, Connected = 1 };
enum class PoolType { Humans = 0, NpcVehicle = 1, Transformer = 2 };
enum class ScreenLayer { None = 0, Bottom = 1, Main = 2, Top = 3, Popup = 4, Message = 5 };

// Enumeration member names, as logs and settings keys spell them.
std::string_view EnumName(StateGameEnum v);
std::string_view EnumName(TypeModeEnum v);
std::string_view EnumName(TypeLocationEnum v);
std::string_view EnumName(TypeCarEnum v);
std::string_view EnumName(TypeColorEnum v);
std::string_view EnumName(TypeLanguageEnum v);
std::string_view EnumName(StatisticValues v);
std::string_view EnumName(AchievementNames v);

// Valid ranges, for checking values read from files.
constexpr int kLocationCount = 4;
constexpr int kCarCount = 9;
constexpr int kColorCount = 11;
constexpr int kAchievementCount = 10;
// Declared without a general body: an enumeration needs its own specialization below before
// InRange can be used with it.
template <class E>
constexpr bool InRange(int v);
// The upper bound is inclusive, unlike the car and colour checks: the count of 4 leaves out None,
// so 0 to 4 are valid and 5 is not.
template <> constexpr bool InRange<TypeLocationEnum>(int v) { return v >= 0 && v <= kLocationCount; }
template <> constexpr bool InRange<TypeCarEnum>(int v) { return v >= 0 && v < kCarCount; }
template <> constexpr bool InRange<TypeColorEnum>(int v) { return v >= 0 && v < kColorCount; }
template <> constexpr bool InRange<TypeLanguageEnum>(int v) { return v == 0 || v == 1; }
template <> constexpr bool InRange<AchievementNames>(int v) { return v >= 0 && v < kAchievementCount; }
// The bound is written out here, so a new quest type is rejected until this 4 is raised.
template <> constexpr bool InRange<DailyQuestType>(int v) { return v >= 0 && v <= 4; }
template <> constexpr bool InRange<StateGameEnum>(int v) { return v >= 0 && v <= 2; }
template <> constexpr bool InRange<TypeModeEnum>(int v) { return v == 0 || v == 1; }

// "Location2" -> TypeLocationEnum::Location2, and so on.
std::optional<TypeLocationEnum> ParseLocation(std::string_view name);

}  // namespace game
