#pragma once
// Display formats for money, times, percentages and dates. Decimal separators are ".".

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

class StringParser {
public:
    // The float's shortest text, cut to `maxLenght` characters, without a trailing ".".
    static std::string GetPercentString(int maxLenght, float f);
    static std::string GetPercentString(float f) { return GetPercentString(3, f); }
    // "01m 15s", "01m 15s 50ms" or "1h 02m 05s".
    static std::string GetTimeString(float t, bool isNeedMilli);
    // "minutes:seconds:hundredths", hours dropped: 65.25 gives "01:05:25".
    static std::string GetTimeString(float t);
    static void GetTime(float t, int& hours, int& minutes, int& seconds);
    // Groups of three digits separated by spaces: 1234567 gives "1 234 567".
    static std::string GetMoneyStringFormat(std::int64_t money);
    static std::string GetFloatFormat(float value);  // one decimal
    static std::string GetOdometerStringFormat(std::int64_t curValue);  // at least six digits
    static std::string GetDate(std::chrono::system_clock::time_point date);  // the locale's short date
};

}  // namespace game
