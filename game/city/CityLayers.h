#pragma once
// Object layers of a city scene. The layer of an object is the layer of its collider's body,
// so queries can ask for one kind of thing: a car probing for the road below its spawn point
// asks for Ground only, a line-of-sight ray asks for Ground and Buildings.

#include <cstdint>

namespace game::CityLayers {

// The drivable ground: open ground, roads, junctions and pavements. Spawn probes use it.
inline constexpr int Ground = 10;
// Everything solid standing on it: buildings, walls, quays, guard rails, lamps, trees, cranes.
inline constexpr int Buildings = 11;

inline constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

// Render layer (a bit of a camera's culling mask) of the street furniture and trees, and only
// of them: a view from above (the map) leaves the bit out of its mask and skips thousands of
// small things; a camera with the default mask draws them.
inline constexpr std::uint32_t RenderDetail = 1u << 8;
inline constexpr std::uint32_t GroundMask = Bit(Ground);
inline constexpr std::uint32_t SolidMask = Bit(Ground) | Bit(Buildings);

}  // namespace game::CityLayers
