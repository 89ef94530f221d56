#pragma once
// The game's local notifications: each has a numeric id and a channel of its own.
// 1: new daily reward, 2: unclaimed daily reward, 3: the daily reminder (repeating).

#include <chrono>
#include <string>

namespace game {

class NotificationService {
public:
    // First shown one day from now, then every 24 hours.
    static void CreateRepeatableNotification(int id, const std::string& title, const std::string& body);
    static void CreateSpecificDateNotification(int id, const std::string& title, const std::string& body,
                                               std::chrono::system_clock::time_point dateTime);
    // Cancels notification `id` and deletes its channel.
    static void Cancel(int id);
};

}  // namespace game
