#pragma once
// The desktop's stand-in for an analytics service: every event is appended as one JSON line,
// {"event":"career_location2","time":"2024-05-01T07:30:00.123Z"} (UTC), to analytics.jsonl in
// the data folder, so a run's events can be read back afterwards. A write that fails is
// reported once (until a write succeeds again) and the event is lost; the game goes on.

#include <filesystem>
#include <string_view>

namespace services {

class AnalyticsFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // False when the line could not be written.
    static bool Append(std::string_view eventName);
    static std::filesystem::path Path();
};

}  // namespace services
