/*
 * Keeps channels and notifications in one JSON document on disk and holds no copy in memory. Each
 * change reads the whole document, edits one of its two arrays and writes everything back; each
 * query reads it afresh. Read hands out an object with both arrays present, and the other
 * functions index it on that promise.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace services {
namespace {

using Json = nlohmann::json;

std::filesystem::path StoreFile() { return engine::Application::PersistentDataPath() / "notifications.json"; }

Json Read() {
    const auto text = engine::ReadWholeFile(StoreFile());
    if (!text) return Json{{"channels", Json::array()}, {"notifications", Json::array()}};
    try {
        Json j = Json::parse(*text);
        // A missing key yields a null value, which is not an array, so a document lacking either
        // list is treated like one that fails to parse.
        if (j.is_object() && j.value("channels", Json()).is_array() && j.value("notifications", Json()).is_array()) {
            return j;
        }
    } catch (const Json::exception&) {
    }
    // The unreadable file is moved away first, because the next Write would replace it with the
    // new, nearly empty store.
    const auto aside = engine::KeepAside(StoreFile());
    engine::Log::Error("Notification store " + StoreFile().string() + " could not be read; it was kept as " +
                       (aside ? aside->string() : std::string("(could not be moved)")) + " and starts empty");
    return Json{{"channels", Json::array()}, {"notifications", Json::array()}};
}

void Write(const Json& j) {
    std::string error;
    if (!engine::WriteFileAtomic(StoreFile(), j.dump(2) + "\n", &error)) {
        engine::Log::Error("Notifications could not be stored: " + error);
    }
}

// Copies every entry but those with this id, so duplicates go together and an unknown id changes
// nothing. An entry without an id counts as -1.
void EraseId(Json& list, int id) {
    Json kept = Json::array();
    for (const auto& e : list) {
        if (e.value("id", -1) != id) kept.push_back(e);
    }
    list = std::move(kept);
}

std::int64_t ToSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& c) {
    Json j = Read();
    // Erasing before adding keeps one entry per id; a channel registered again moves to the end of
    // the list.
    EraseId(j["channels"], c.id);
    j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    Write(j);
}

void LocalNotifications::DeleteChannel(int id) {
    Json j = Read();
    EraseId(j["channels"], id);
    Write(j);
}

void LocalNotifications::Send(const ScheduledNotification& n) {
    Json j = Read();
    EraseId(j["notifications"], n.id);
    Json e{{"id", n.id},
           {"channel", n.channel},
           {"title", n.title},
           {"text", n.text},
           {"smallIcon", n.smallIcon},
           {"largeIcon", n.largeIcon},
           {"fireTime", ToSeconds(n.fireTime)}};
    // The key is written only for repeating notifications; its absence is how Scheduled recognises
    // one that fires once.
    if (n.repeatInterval) e["repeatSeconds"] = n.repeatInterval->count();
    j["notifications"].push_back(std::move(e));
    Write(j);
}

void LocalNotifications::Cancel(int id) {
    Json j = Read();
    EraseId(j["notifications"], id);
    Write(j);
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
    std::vector<ScheduledNotification> out;
    const Json store = Read();
    // The store is const, so indexing cannot create a missing key; this relies on Read supplying
    // both arrays.
    for (const auto& e : store["notifications"]) {
        ScheduledNotification n;
        n.id = e.value("id", 0);
        n.channel = e.value("channel", 0);
        n.title = e.value("title", "");
        n.text = e.value("text", "");
        n.smallIcon = e.value("smallIcon", "");
        n.largeIcon = e.value("largeIcon", "");
        // Fire times are stored as whole seconds since the epoch, so a fraction given to Send does
        // not come back. An entry without a time reads as the epoch itself.
        n.fireTime = std::chrono::system_clock::time_point(std::chrono::seconds(e.value("fireTime", std::int64_t{0})));
        if (e.contains("repeatSeconds")) n.repeatInterval = std::chrono::seconds(e.value("repeatSeconds", 0));
        out.push_back(std::move(n));
    }
    return out;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    std::vector<NotificationChannel> out;
    const Json store = Read();
    for (const auto& e : store["channels"]) {
        // The fallback of 3 matches the default importance in NotificationChannel.
        out.push_back({e.value("id", 0), e.value("name", ""), e.value("description", ""), e.value("importance", 3)});
    }
    return out;
}

std::string LocalNotifications::Describe() {
    std::ostringstream out;
    for (const auto& n : Scheduled()) {
        const std::time_t t = std::chrono::system_clock::to_time_t(n.fireTime);
        // Times are shown in the machine's local zone, although the store holds them independent
        // of any zone.
        std::tm tm{};
        localtime_r(&t, &tm);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &tm);
        out << "#" << n.id << "  " << when;
        // Integer division gives whole hours: 86400 seconds print as 24 h.
        if (n.repeatInterval) out << " (every " << n.repeatInterval->count() / 3600 << " h)";
        out << "  " << n.title << ": " << n.text << "\n";
    }
    return out.str();
}

}  // namespace services
