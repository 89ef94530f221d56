#pragma once
// The player's choices about route guidance, kept in the settings store: whether the route is
// drawn on the road ahead of the car, and whether the map keeps north up or turns with the car.

#include <cstdint>
#include <string_view>

namespace game {

class GuidanceSettings {
public:
    static constexpr std::string_view RouteRibbonKey = "RouteRibbon";  // 1 on (default), 0 off
    static constexpr std::string_view MapNorthUpKey = "MapNorthUp";    // 1 north up, 0 turns with the car (default)

    static bool RouteRibbon();
    static bool MapNorthUp();
    // Store the choice and write the settings file.
    static void SetRouteRibbon(bool on);
    static void SetMapNorthUp(bool northUp);
};

// Render layer of what only the driver's view shows (the beacon, the route on the road): the
// map camera leaves it out of its mask.
inline constexpr std::uint32_t GuidanceRenderLayer = 1u << 9;

}  // namespace game
