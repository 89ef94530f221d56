#pragma once
// The game's physics and render layers, named once. A layer is an index 0..31.

namespace game::layers {

inline constexpr int Default = 0;
inline constexpr int Ground = 8;     // streets, pavements and terrain: cars are placed on it
inline constexpr int NavPoint = 9;   // navigation point and checkpoint triggers
inline constexpr int Buildings = 10; // buildings, walls and street furniture
inline constexpr int Player = 11;    // the player's car
inline constexpr int Traffic = 12;   // traffic cars
inline constexpr int Pickups = 13;   // coins, nitro, parking spots, fuel stations

}  // namespace game::layers
