#pragma once
// The game's physics layers, named once. A layer is an index 0..31. The city's two layers
// are also in game/city/CityLayers.h, with the same values.

namespace game::layers {

inline constexpr int Default = 0;
inline constexpr int NavPoint = 9;   // navigation point and checkpoint triggers
inline constexpr int Ground = 10;    // streets, pavements and terrain: cars are placed on it
inline constexpr int Buildings = 11; // buildings, walls and street furniture
inline constexpr int Player = 12;    // the player's car
inline constexpr int Traffic = 13;   // traffic cars
inline constexpr int Pickups = 14;   // coins, nitro, parking spots, fuel stations

}  // namespace game::layers
