#pragma once
// The one way game code reports analytics events: builds the event's name and hands it to the
// analytics manager. Car and location events append the member's name in lower case to their
// prefix: SendBuyCarEvent(Car3) sends "buy_car3", SendStartCareerEvent(Location2)
// "career_location2".

#include <string>

#include "game/core/Types.h"

namespace game {

class AnalyticsEventsBus {
public:
    static constexpr const char* BuyColor = "buy_color";
    static constexpr const char* DailyRewardFinal = "daily_reward_final";
    static constexpr const char* BuyCarPrefix = "buy_";
    static constexpr const char* FreeRidePrefix = "freeride_";
    static constexpr const char* CareerPrefix = "career_";

    // A colour bought with money (not an owned one chosen again).
    static void SendBuyColorEvent();
    // The car reward at the end of the daily-reward cycle was claimed.
    static void SendFinalDailyRewardEvent();
    static void SendBuyCarEvent(TypeCarEnum carId);
    // Sent by the lobbies once the level load has been requested.
    static void SendStartFreeRideEvent(TypeLocationEnum locationId);
    static void SendStartCareerEvent(TypeLocationEnum locationId);
    // Sends `eventKey` as it is and logs "SENT EVENT: " + eventKey.
    static void LogEvent(const std::string& eventKey);
};

}  // namespace game
