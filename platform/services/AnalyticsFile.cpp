/*
 * Stamps each event with the current UTC time and appends it to a file, reopening that file on
 * every call so nothing is held between events. Failures to create the folder or to write end in
 * one reporter, whose flag is shared by all calls and cleared by the next success.
 */
#include "platform/services/AnalyticsFile.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace services {
namespace {

// A failing disk would otherwise add one error per event.
std::atomic<bool> failureReported{false};

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps just the part below one second: 1714548600123 ms gives 123, printed
    // after the seconds as .123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void ReportFailure(const std::filesystem::path& path, const std::string& why) {
    // exchange sets the flag and returns its old value in one step, so of several threads failing
    // together a single one logs.
    if (failureReported.exchange(true)) return;
    engine::Log::Error("Analytics events cannot be written to " + path.string() + " (" + why +
                       "); events are dropped until a write succeeds");
}

}  // namespace

std::filesystem::path AnalyticsFile::Path() { return engine::Application::PersistentDataPath() / kFileName; }

bool AnalyticsFile::Append(std::string_view eventName) {
    const std::filesystem::path path = Path();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        ReportFailure(path, ec.message());
        return false;
    }
    const nlohmann::json line{{"event", std::string(eventName)}, {"time", UtcNow()}};
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Names are the game's own, but a stray byte must not cost the event.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing before the test brings out errors that buffered output would otherwise hide until
    // the destructor, when nobody could return false.
    out.flush();
    if (!out) {
        ReportFailure(path, "the file could not be opened or written");
        return false;
    }
    failureReported = false;
    return true;
}

}  // namespace services
