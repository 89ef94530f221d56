/*
 * Turns numbers, durations and dates into short display texts; nothing is stored between calls.
 * The time formats share one split into hours, minutes, seconds and milliseconds, so they agree on
 * rounding, and then pad the parts to two digits.
 */
#include "game/localization/StringParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

// Components of a time span of `t` seconds, at millisecond precision, truncated toward zero.
struct Span {
    std::int64_t hours, minutes, seconds, millis;
};

Span ToSpan(float t) {
    // Rounding to whole milliseconds comes first because a float often lies just under its decimal
    // value: 0.29 is stored as 0.28999999, and truncation would give 289 ms and so 28 hundredths
    // instead of 29.
    const std::int64_t totalMs = std::llround(static_cast<double>(t) * 1000.0);
    Span s;
    s.millis = totalMs % 1000;
    s.seconds = (totalMs / 1000) % 60;
    s.minutes = (totalMs / 60000) % 60;
    s.hours = (totalMs / 3600000) % 24;
    return s;
}

std::string D2(std::int64_t v) {
    char buf[32];
    // The sign is written apart from the padded digits, so -5 gives "-05"; "%02lld" alone would
    // count the sign in the width and give "-5".
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", static_cast<long long>(v < 0 ? -v : v));
    return buf;
}

}  // namespace

std::string StringParser::GetPercentString(int maxLenght, float f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    if (maxLenght >= 0 && static_cast<int>(s.size()) > maxLenght) s.resize(static_cast<std::size_t>(maxLenght));
    // The cut can fall right after the decimal point: 12.5 at three characters becomes "12." and
    // then "12", while 0.756 becomes "0.7".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string StringParser::GetTimeString(float t, bool isNeedMilli) {
    const Span s = ToSpan(t);
    if (s.hours == 0) {
        if (isNeedMilli) return D2(s.minutes) + "m " + D2(s.seconds) + "s " + D2(s.millis / 10) + "ms";
        return D2(s.minutes) + "m " + D2(s.seconds) + "s";
    }
    return std::to_string(s.hours) + "h " + D2(s.minutes) + "m " + D2(s.seconds) + "s";
}

std::string StringParser::GetTimeString(float t) {
    const Span s = ToSpan(t);
    return D2(s.minutes) + ":" + D2(s.seconds) + ":" + D2(s.millis / 10);
}

void StringParser::GetTime(float t, int& hours, int& minutes, int& seconds) {
    const Span s = ToSpan(t);
    hours = s.hours > 0 ? static_cast<int>(s.hours) : 0;
    minutes = static_cast<int>(s.minutes);
    seconds = static_cast<int>(s.seconds);
}

std::string StringParser::GetMoneyStringFormat(std::int64_t money) {
    if (money == 0) return "0";
    const bool negative = money < 0;
    std::string digits = std::to_string(negative ? -(money + 1) + 1 : money);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A space goes in where the digits left form whole groups: with seven digits, before i = 1
        // (six left) and i = 4 (three left). The i > 0 test stops "123456" from starting with a
        // space.
        if (i > 0 && (n - i) % 3 == 0) out += ' ';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

std::string StringParser::GetFloatFormat(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    return buf;
}

std::string StringParser::GetOdometerStringFormat(std::int64_t curValue) {
    char buf[32];
    if (curValue < 0) {
        std::snprintf(buf, sizeof buf, "-%06lld", static_cast<long long>(-curValue));
    } else {
        std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(curValue));
    }
    return buf;
}

std::string StringParser::GetDate(std::chrono::system_clock::time_point date) {
    const std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%x", &tm);
    return buf;
}

}  // namespace game
