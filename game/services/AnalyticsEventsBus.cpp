/*
 * Turns game actions into event names. Each Send method picks a fixed key or joins a prefix with
 * an enum member's name, then passes the result to LogEvent, which hands it to the analytics
 * manager and afterwards writes it to the debug log.
 */
#include "game/services/AnalyticsEventsBus.h"

#include <cctype>

#include "game/core/DebugLogger.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {

std::string WithLowerName(const char* prefix, std::string_view memberName) {
    std::string name(prefix);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (const char c : memberName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

void AnalyticsEventsBus::SendBuyColorEvent() { LogEvent(BuyColor); }

void AnalyticsEventsBus::SendFinalDailyRewardEvent() { LogEvent(DailyRewardFinal); }

void AnalyticsEventsBus::SendBuyCarEvent(TypeCarEnum carId) { LogEvent(WithLowerName(BuyCarPrefix, EnumName(carId))); }

void AnalyticsEventsBus::SendStartFreeRideEvent(TypeLocationEnum locationId) {
    LogEvent(WithLowerName(FreeRidePrefix, EnumName(locationId)));
}

void AnalyticsEventsBus::SendStartCareerEvent(TypeLocationEnum locationId) {
    LogEvent(WithLowerName(CareerPrefix, EnumName(locationId)));
}

void AnalyticsEventsBus::LogEvent(const std::string& eventKey) {
    AnalyticsManager::Instance()->LogEvent(eventKey);
    DebugLogger::Log("SENT EVENT: " + eventKey, Color::Magenta());
}

}  // namespace game
