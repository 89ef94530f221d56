#pragma once
// Lookups of the location catalogue for the menu: name, icon and scene of each city.

#include <functional>
#include <memory>

#include "game/core/Engine.h"
#include "game/missions/LocationConfig.h"

namespace game {

class LocationController : public Component {
public:
    // Stores the catalogue, then initialises the free-ride lobby and then the career lobby.
    void Init(std::shared_ptr<const LocationConfig> locationConfig);
    // None (logged) when the catalogue has no entry for the location.
    const LocationInformation* GetLocationInformation(TypeLocationEnum typeLocation) const;

    // Bound by the menu builder: ScreenLobbyFreeRide::Init(controller), ScreenLobbyCareer::Init(controller).
    std::function<void(LocationController&)> initLobbyFreeRide;
    std::function<void(LocationController&)> initLobbyCareer;

private:
    std::shared_ptr<const LocationConfig> _locationConfig;
};

}  // namespace game
