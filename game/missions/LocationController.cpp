/*
 * Holds the shared location catalogue and answers lookups from it, logging each miss.
 */
#include "game/missions/LocationController.h"

namespace game {

void LocationController::Init(std::shared_ptr<const LocationConfig> locationConfig) {
    // Stored before the lobby callbacks run, since they receive this controller and may look up
    // locations at once.
    _locationConfig = std::move(locationConfig);
    if (initLobbyFreeRide) initLobbyFreeRide(*this);
    if (initLobbyCareer) initLobbyCareer(*this);
}

const LocationInformation* LocationController::GetLocationInformation(TypeLocationEnum typeLocation) const {
    const LocationInformation* info = _locationConfig ? _locationConfig->Find(typeLocation) : nullptr;
    if (!info) Log::Error("The location catalogue has no entry for " + std::string(EnumName(typeLocation)));
    return info;
}

}  // namespace game
