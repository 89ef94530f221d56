/*
 * Keeps a persistent cycle of reward days, unlocking at most one per check, and schedules the two
 * reminders. Starting the clock or a pause change leads to the check, which reads the stored date,
 * day and claimable list, compares the date with the running clock and writes the state back only
 * when something has to change. The date and list helpers convert between that state and its
 * stored text. The running clock must be set before a check, since elapsed time is measured
 * against it.
 */
#include "game/progress/DailyRewardsController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "game/localization/DTextSource.h"
#include "game/services/NotificationService.h"

namespace game {
namespace {

using Clock = DailyRewardsController::Clock;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, std::size_t width, int& out) {
    // On failure `pos` stays where it was. The loop has already proved that the range holds only
    // digits, and the widths used here, 2 and 4, fit an int, so the conversion result needs no
    // check.
    if (pos + width > text.size()) return false;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + pos, text.data() + pos + width, out);
    pos += width;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::string LocalText(const char* key) { return DLocalizationManager::Instance()->GetLocalText(key); }

}  // namespace

std::string DailyRewardsController::FormatDate(Clock::time_point time) {
    // Rounding down, not toward zero, keeps the remainder non-negative even for moments before
    // 1970, so it always fits the seven-digit fraction.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto ticks = std::chrono::duration_cast<Ticks>(time - seconds).count();
    const std::time_t t = Clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is printed on its own, so hours and minutes must come from the absolute value: -210
    // minutes becomes "-03:30".
    const long absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long long>(ticks), offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    return text;
}

std::optional<Clock::time_point> DailyRewardsController::ParseDate(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, second)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // `ok` rejects days the month does not have, such as 30 February. A leap second, written as
    // 60, is rejected too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::int64_t ticks = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int count = 0;
        // At most seven digits are taken. An eighth stays at `pos`, is no valid offset start and
        // makes the whole text fail.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && count < 7) {
            ticks = ticks * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count == 0) return std::nullopt;
        // Pads a short fraction to 100 ns units: ".5" gives 5, then six more factors of ten make
        // 5,000,000 ticks, half a second.
        for (; count < 7; ++count) ticks *= 10;
    }
    const auto clockTime = std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
    if (pos == text.size()) {
        // No offset: a local time.
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative flag leaves it to `mktime` to find out whether daylight saving time applies
        // on that date.
        local.tm_isdst = -1;
        const std::time_t t = std::mktime(&local);
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        return std::chrono::time_point_cast<Clock::duration>(Clock::from_time_t(t) + Ticks(ticks));
    }
    std::chrono::minutes offset{0};
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const bool negative = text[pos] == '-';
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!Digits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') || !Digits(text, pos, 2, offsetMinutes) ||
            offsetHours > 14 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offset = std::chrono::hours(offsetHours) + std::chrono::minutes(offsetMinutes);
        if (negative) offset = -offset;
    } else {
        return std::nullopt;
    }
    // Anything after the offset makes the text invalid, so "Z" followed by more characters is
    // refused.
    if (pos != text.size()) return std::nullopt;
    // The offset is subtracted to get from local time to UTC: 09:30 at +02:00 is 07:30 UTC, and a
    // negative offset moves the time later.
    const auto utc = std::chrono::sys_days(date) + clockTime + Ticks(ticks) - offset;
    return std::chrono::time_point_cast<Clock::duration>(utc);
}

std::string DailyRewardsController::EncodeDays(const std::vector<int>& days) {
    std::string text;
    for (const int d : days) {
        text += '_';
        text += std::to_string(d);
    }
    // Every number was added with a leading '_', so {0, 1, 2} is "_0_1_2" here and the trim yields
    // "0_1_2". An empty list finds no such character and returns early.
    const auto first = text.find_first_not_of('_');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of('_');
    return text.substr(first, last - first + 1);
}

std::vector<int> DailyRewardsController::DecodeDays(std::string_view text) {
    std::vector<int> days;
    std::size_t start = 0;
    // The `<=` lets the piece after the last '_' be read; `end` is then the text size, and `start`
    // moves one past it and ends the loop. Empty text yields a single empty piece and so no days.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('_', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the whole piece: "3x" and values too large for an int are dropped,
        // and "0__2" gives {0, 2}.
        if (!piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size()) days.push_back(value);
        start = end + 1;
    }
    return days;
}

const std::vector<DailyRewardsController::Reward>& DailyRewardsController::Rewards() const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<Reward> none;
    return config ? config->rewards : none;
}

void DailyRewardsController::Init() {
    // The rewards screen is built with it, here, once it exists.
    _now = Clock::now();
    _isInitialized = true;
    CheckRewards();
}

void DailyRewardsController::InitializeTimer() {
    _now = Clock::now();
    _isInitialized = true;
    CheckRewards();
}

void DailyRewardsController::Update() {
    if (!_isInitialized) return;
    // Unscaled time keeps the clock running while game time is slowed or stopped. Only the clock
    // moves here; no day is unlocked until the next check.
    _now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::UnscaledDeltaTime()));
}

void DailyRewardsController::OnApplicationPause(bool paused) {
    if (!_isInitialized) return;
    // Frame updates cannot be relied on for the time spent in the background, so the clock is read
    // anew on return. On the way out the running value is used.
    if (!paused) _now = Clock::now();
    CheckRewards();
}

void DailyRewardsController::CheckRewards() {
    ScheduleUnclaimedRewardReminder();
    ScheduleNewRewardReminder();

    SettingsStore& settings = SettingsStore::Get();
    const std::string date = settings.GetString(LastRewardActivateDateKey, "");
    // Read again because `ScheduleNewRewardReminder` has just loaded the same field with -1 as its
    // default; from here on a missing entry counts as day 0.
    _lastReward = settings.GetInt(LastRewardKey, 0);
    _availableDays = DecodeDays(settings.GetString(AvailableRewardsKey, ""));

    // No date means that the cycle has never started: day 0 becomes claimable at once and the
    // first wait begins with the save below.
    if (date.empty()) {
        _lastReward = 0;
        settings.SetInt(LastRewardKey, 0);
        _availableDays.push_back(0);
    } else {
        Log::Info(date);
        const std::optional<Clock::time_point> activated = ParseDate(date);
        if (!activated) {
            // Only ever written here, so it is damaged: the day stays as it was and its 24 hours
            // start again now, rather than granting or taking away a day.
            Log::Error("The daily reward date \"" + date + "\" cannot be read; the wait for the next day starts again");
        } else {
            _lastRewardActivateDate = *activated;
            const double hours = std::chrono::duration<double, std::ratio<3600>>(_now - _lastRewardActivateDate).count();
            Log::Info(" Last claim was " + std::to_string(static_cast<long long>(hours)) + " hours ago.");
            // Whole days only: 23.9 hours give 0 and 47.9 give 1.
            const long long days = static_cast<long long>(std::fabs(hours) / 24.0);
            Log::Info("DIFF: " + std::to_string(days));
            Log::Info("DAYS: " + std::to_string(days));
            Log::Info("LAST REWARD: " + std::to_string(_lastReward));
            Log::Info("AVAILABLE DAYS: " + std::to_string(_availableDays.size()));
            // Returning before the save keeps the stored date. Writing it here would restart the
            // 24 hours on every check, and the next day might never come.
            if (days == 0) return;
            // One day at a time, however long the player was away.
            if (_lastReward == kLastDay) {
                // A new round waits until the list is empty; the log line says that not all
                // rewards of this round were collected. Nothing is saved, so the stored date stays
                // as it is.
                if (!_availableDays.empty()) {
                    Log::Info("Вы не забрали все награды за этот круг");
                    return;
                }
                _lastReward = 0;
                _availableDays.push_back(0);
            } else if (_lastReward > kLastDay) {
                return;
            } else {
                // With day 2 the latest and {1, 2} unclaimed, day 3 is added and "1_2_3" is
                // stored, even after several days away.
                ++_lastReward;
                _availableDays.push_back(_lastReward);
            }
            settings.SetInt(LastRewardKey, _lastReward);
        }
    }

    // Reached after a first start, an unreadable date or a newly unlocked day. The next wait
    // counts from this moment, so surplus hours from a long absence are not carried over.
    _lastRewardActivateDate = Clock::now();
    settings.SetString(LastRewardActivateDateKey, FormatDate(_lastRewardActivateDate));
    settings.SetString(AvailableRewardsKey, EncodeDays(_availableDays));
    settings.Save();
}

std::vector<int> DailyRewardsController::GetClaimedDays() const {
    std::vector<int> claimed;
    const int count = static_cast<int>(Rewards().size());
    // With the latest day 3 and {2, 3} still claimable this gives {0, 1}. The reward count is a
    // second limit, so without a config the result is empty.
    for (int i = 0; i < count && i <= _lastReward; ++i) {
        if (std::find(_availableDays.begin(), _availableDays.end(), i) == _availableDays.end()) claimed.push_back(i);
    }
    return claimed;
}

void DailyRewardsController::ScheduleUnclaimedRewardReminder() {
    // Cancelling first replaces the earlier reminder, so each check moves it to ten hours from
    // now, and an empty list leaves none.
    NotificationService::Cancel(kUnclaimedRewardNotification);
    if (_availableDays.empty()) return;
    NotificationService::CreateSpecificDateNotification(kUnclaimedRewardNotification, Application::ProductName(),
                                                        LocalText("push_2"), Clock::now() + std::chrono::hours(10));
}

void DailyRewardsController::ScheduleNewRewardReminder() {
    const SettingsStore& settings = SettingsStore::Get();
    const std::string date = settings.GetString(LastRewardActivateDateKey, "");
    // A missing or unreadable date counts as now, in line with `CheckRewards`, which starts the
    // wait again in both cases.
    const Clock::time_point activated = date.empty() ? Clock::now() : ParseDate(date).value_or(Clock::now());
    _lastReward = settings.GetInt(LastRewardKey, -1);
    // No reminder is created once the last day is reached, since no further day of this round
    // follows it.
    if (_lastReward == kLastDay) {
        if (!_availableDays.empty()) NotificationService::Cancel(kNewRewardNotification);
        return;
    }
    if (_lastReward > kLastDay) return;
    NotificationService::Cancel(kNewRewardNotification);
    NotificationService::CreateSpecificDateNotification(kNewRewardNotification, Application::ProductName(),
                                                        LocalText("push_1"), activated + std::chrono::hours(24));
}

}  // namespace game
