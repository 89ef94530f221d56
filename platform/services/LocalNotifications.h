#pragma once
// The desktop's stand-in for a phone's local notifications: channels and scheduled
// notifications are kept in notifications.json in the data folder, so they outlive the run
// and can be listed (zarvic --list-notifications). Sending with an id replaces that id.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct NotificationChannel {
    int id = 0;
    std::string name;
    std::string description;
    int importance = 3;
};

struct ScheduledNotification {
    int id = 0;
    int channel = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
    std::optional<std::chrono::seconds> repeatInterval;
};

class LocalNotifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    static void DeleteChannel(int id);
    static void Send(const ScheduledNotification& notification);
    static void Cancel(int id);
    static std::vector<ScheduledNotification> Scheduled();
    static std::vector<NotificationChannel> Channels();
    // A readable list, one notification per line.
    static std::string Describe();
};

}  // namespace services
