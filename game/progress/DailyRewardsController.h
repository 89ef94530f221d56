#pragma once
// The seven-day daily-reward cycle of the menu. Every 24 hours one more day of the cycle
// becomes claimable; unclaimed days add up; once all seven are claimed, 24 hours later a new
// cycle starts with day 0. The cycle's state lives in the settings store:
// "LastRewardActivateDate" (when the latest day became claimable, local time in the
// round-trip form 2024-05-01T09:30:00.0000000+02:00), "LastReward" (that day, 0 ... 6) and
// "AvailableRewards" (the claimable days, "0_1_2"). Two reminders go with it: notification 1
// for the coming day and notification 2 for days left unclaimed.
//
// The menu root starts it (`Init`); from then on it keeps its own running clock and checks
// the cycle again on every return from the background. Claiming and the rewards screen come
// with that screen.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Engine.h"

namespace game {

struct DailyRewardsConfig;

enum class DailyRewardType : std::int32_t { Money = 0, Skin = 1, Car = 2 };

class DailyRewardsController : public Component {
public:
    using Clock = std::chrono::system_clock;

    struct Reward {
        std::string localizationKey;
        DailyRewardType rewardType = DailyRewardType::Money;
        // Money: the amount; Skin: a TypeColorEnum value; Car: unused (the car is always Car7).
        int value = 0;
        std::string sprite;
    };

    static constexpr const char* FMT = "O";
    static constexpr const char* LastRewardActivateDateKey = "LastRewardActivateDate";
    static constexpr const char* LastRewardKey = "LastReward";
    static constexpr const char* AvailableRewardsKey = "AvailableRewards";
    static constexpr int kLastDay = 6;
    static constexpr int kNewRewardNotification = 1;
    static constexpr int kUnclaimedRewardNotification = 2;

    // Starts the running clock and brings the cycle up to date.
    void Init();
    // Makes the next day claimable when 24 hours have passed since the last one was.
    void CheckRewards();
    // Restarts the running clock from the system time, then checks the cycle.
    void InitializeTimer();

    // The days up to the latest one that are no longer claimable, ascending.
    std::vector<int> GetClaimedDays() const;
    const std::vector<Reward>& Rewards() const;
    int LastReward() const { return _lastReward; }
    const std::vector<int>& AvailableDays() const { return _availableDays; }
    bool IsInitialized() const { return _isInitialized; }

    // The round-trip form of a moment in local time, and back (also "Z" and no offset, which
    // reads as local time).
    static std::string FormatDate(Clock::time_point time);
    static std::optional<Clock::time_point> ParseDate(std::string_view text);
    // "0_1_2" and back; pieces that are not numbers are skipped.
    static std::string EncodeDays(const std::vector<int>& days);
    static std::vector<int> DecodeDays(std::string_view text);

    void Update() override;
    void OnApplicationPause(bool paused) override;

    std::shared_ptr<const DailyRewardsConfig> config;

private:
    void ScheduleUnclaimedRewardReminder();
    void ScheduleNewRewardReminder();

    bool _isInitialized = false;
    int _lastReward = 0;
    Clock::time_point _lastRewardActivateDate{};
    Clock::time_point _now{};
    std::vector<int> _availableDays;
};

// Designer record: one reward per day of the cycle, day 0 first (seven entries).
struct DailyRewardsConfig {
    std::vector<DailyRewardsController::Reward> rewards;
};

}  // namespace game
