/*
 * Turns the game's reminders into platform local notifications. Both create methods register a
 * channel numbered by the notification's own id, then send a notification that names that channel;
 * cancelling removes both. No state is kept here, so the id is the caller's handle on what it
 * scheduled.
 */
#include "game/services/NotificationService.h"

#include "platform/services/LocalNotifications.h"

namespace game {
namespace {

void RegisterChannel(int id) {
    services::LocalNotifications::RegisterChannel(
        {id, "Channel " + std::to_string(id), "Generic notifications", 4});
}

services::ScheduledNotification Make(int id, const std::string& title, const std::string& body,
                                     std::chrono::system_clock::time_point when) {
    services::ScheduledNotification n;
    n.id = id;
    // Must stay the number RegisterChannel was given, or the notification would name a channel
    // that was not registered for it.
    n.channel = id;
    n.title = title;
    n.text = body;
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_big";
    n.fireTime = when;
    return n;
}

}  // namespace

void NotificationService::CreateRepeatableNotification(int id, const std::string& title, const std::string& body) {
    RegisterChannel(id);
    // Twenty-four elapsed hours, not the same hour tomorrow: a daylight-saving change in between
    // shifts the local time of the first showing.
    auto n = Make(id, title, body, std::chrono::system_clock::now() + std::chrono::hours(24));
    n.repeatInterval = std::chrono::hours(24);
    services::LocalNotifications::Send(n);
}

void NotificationService::CreateSpecificDateNotification(int id, const std::string& title, const std::string& body,
                                                         std::chrono::system_clock::time_point dateTime) {
    RegisterChannel(id);
    services::LocalNotifications::Send(Make(id, title, body, dateTime));
}

void NotificationService::Cancel(int id) {
    services::LocalNotifications::Cancel(id);
    services::LocalNotifications::DeleteChannel(id);
}

}  // namespace game
