/*
 * Checks the text formats for percentages, times, money and odometer readings against a table of
 * inputs and expected strings, then the split of seconds into hours, minutes and seconds.
 */
#include <gtest/gtest.h>

#include "game/localization/StringParser.h"

using game::StringParser;

namespace {

TEST(StringParserTest, Formats) {
    struct Case {
        std::string got, want;
    };
    // In the percent rows the first argument limits the characters: 12.5 cut to three is "12.",
    // shown as "12". The "ms" part and the last pair of the colon format are hundredths, so 0.5 s
    // gives 50. The colon format drops whole hours: 3725 s reads 02:05:00.
    const Case cases[] = {
        {StringParser::GetPercentString(3, 12.5f), "12"},
        {StringParser::GetPercentString(3, 7.25f), "7.2"},
        {StringParser::GetPercentString(4, 100.0f), "100"},
        {StringParser::GetPercentString(0.5f), "0.5"},
        {StringParser::GetTimeString(75.5f, false), "01m 15s"},
        {StringParser::GetTimeString(75.5f, true), "01m 15s 50ms"},
        {StringParser::GetTimeString(3725.0f, false), "1h 02m 05s"},
        {StringParser::GetTimeString(65.25f), "01:05:25"},
        {StringParser::GetTimeString(3725.0f), "02:05:00"},
        {StringParser::GetMoneyStringFormat(0), "0"},
        {StringParser::GetMoneyStringFormat(999), "999"},
        {StringParser::GetMoneyStringFormat(1000), "1 000"},
        {StringParser::GetMoneyStringFormat(1234567), "1 234 567"},
        {StringParser::GetMoneyStringFormat(-45000), "-45 000"},
        {StringParser::GetFloatFormat(1.26f), "1.3"},
        {StringParser::GetFloatFormat(3.0f), "3.0"},
        {StringParser::GetOdometerStringFormat(42), "000042"},
        {StringParser::GetOdometerStringFormat(0), "000000"},
        {StringParser::GetOdometerStringFormat(1234567), "1234567"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    // Starting at -1 exposes an output that is never written. 3725 = 3600 + 2 * 60 + 5.
    int h = -1, m = -1, s = -1;
    StringParser::GetTime(3725.0f, h, m, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 5);
}

}  // namespace
