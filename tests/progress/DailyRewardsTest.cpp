// The daily-reward cycle as the menu's start brings it up to date from the settings store.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/progress/DailyRewardsController.h"
#include "platform/services/LocalNotifications.h"
#include "tests/support/GameFixture.h"

using namespace game;
using Clock = DailyRewardsController::Clock;

namespace {

// The keys are taken from the controller, so the tests read and write the same settings entries
// that it uses.
constexpr const char* kDate = DailyRewardsController::LastRewardActivateDateKey;
constexpr const char* kLast = DailyRewardsController::LastRewardKey;
constexpr const char* kAvailable = DailyRewardsController::AvailableRewardsKey;

class DailyRewardsTest : public testing_support::GameFixture {
protected:
    DailyRewardsTest() { LoadEmptyScene(); }

    // Init runs the first check at once, so a test must put its settings in place before calling
    // this.
    DailyRewardsController* Started() {
        auto* rewards = GameObject::Create("DailyRewards")->AddComponent<DailyRewardsController>();
        rewards->Init();
        return rewards;
    }
    // Writes the state that an earlier session would have left. The hours may be fractional or
    // negative: 23.98 is 72 seconds short of a day, and -30 puts the stored date 30 hours into the
    // future.
    void Store(double hoursAgo, int lastReward, const std::string& available) {
        const auto when = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double, std::ratio<3600>>(hoursAgo));
        Settings().SetString(kDate, DailyRewardsController::FormatDate(when));
        Settings().SetInt(kLast, lastReward);
        Settings().SetString(kAvailable, available);
    }
    // Returns a copy of the first scheduled notification with this id, or nothing if there is
    // none.
    static std::optional<services::ScheduledNotification> Notification(int id) {
        for (const auto& n : services::LocalNotifications::Scheduled()) {
            if (n.id == id) return n;
        }
        return std::nullopt;
    }
};

TEST_F(DailyRewardsTest, TheFirstStartMakesDayZeroClaimableAndRemindsOfTheNextDay) {
    DailyRewardsController* rewards = Started();
    EXPECT_EQ(rewards->LastReward(), 0);
    EXPECT_EQ(rewards->AvailableDays(), std::vector<int>{0});
    // The fallback of -1 tells a stored 0 from an entry that was never written.
    EXPECT_EQ(Settings().GetInt(kLast, -1), 0);
    EXPECT_EQ(Settings().GetString(kAvailable), "0");
    const auto stored = DailyRewardsController::ParseDate(Settings().GetString(kDate));
    ASSERT_TRUE(stored.has_value());
    EXPECT_LT(std::chrono::abs(Clock::now() - *stored), std::chrono::minutes(1));

    // The reminders work on the state of the check before: at the start nothing was claimable.
    const auto next = Notification(DailyRewardsController::kNewRewardNotification);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->text, "Your daily reward is waiting. Come and get it!");
    EXPECT_FALSE(Notification(DailyRewardsController::kUnclaimedRewardNotification).has_value());
    // Day 0 became claimable in the check that Init made, so this second check is the first one to
    // find an unclaimed day and schedule its reminder.
    rewards->CheckRewards();
    const auto unclaimed = Notification(DailyRewardsController::kUnclaimedRewardNotification);
    ASSERT_TRUE(unclaimed.has_value());
    EXPECT_EQ(unclaimed->text, "The streets miss you. Jump in and drive!");
    EXPECT_GT(unclaimed->fireTime, Clock::now() + std::chrono::hours(9));
}

// A stored state and what one start must make of it. The day lists are written as numbers joined
// by underscores, so "0_1" stands for days 0 and 1 and an empty string for none.
struct CycleCase {
    const char* name;
    double hoursAgo;
    int lastReward;
    const char* available;
    int expectedLast;
    const char* expectedAvailable;
    bool dateRenewed;
};

class DailyRewardsCycleTest : public DailyRewardsTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(DailyRewardsCycleTest, OneDayAtMostBecomesClaimablePerCheck) {
    const CycleCase& c = GetParam();
    Store(c.hoursAgo, c.lastReward, c.available);
    // The date is read back as text, so any rewrite by the controller shows up as a difference.
    const std::string dateBefore = Settings().GetString(kDate);
    DailyRewardsController* rewards = Started();
    EXPECT_EQ(rewards->LastReward(), c.expectedLast);
    EXPECT_EQ(Settings().GetInt(kLast, -1), c.expectedLast);
    EXPECT_EQ(DailyRewardsController::EncodeDays(rewards->AvailableDays()), c.expectedAvailable);
    EXPECT_EQ(Settings().GetString(kDate) != dateBefore, c.dateRenewed);
    // The stored list is compared only if the date was renewed. In the case with "0_x__2" nothing
    // is granted, and the expected "0_2" describes the list held by the controller, not the text
    // in the settings.
    if (c.dateRenewed) {
        EXPECT_EQ(Settings().GetString(kAvailable), c.expectedAvailable);
    }
}

// Days run from 0 to 6. From day 6 the cycle starts again at 0 once nothing is left to claim; with
// day 3 still open it stays at 6 and keeps the old date. An absence of 72.5 hours moves day 2 to
// day 3 and no further. A date 30 hours ahead of the clock counts as a day gone by as well, so
// setting the clock back does not block the cycle.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardsCycleTest,
    ::testing::Values(CycleCase{"JustUnderADay", 23.98, 0, "0", 0, "0", false},
                      CycleCase{"ADay", 24.02, 0, "0", 1, "0_1", true},
                      CycleCase{"ThreeDaysAwayGiveOneDay", 72.5, 2, "", 3, "3", true},
                      CycleCase{"ClockSetBack30Hours", -30.0, 1, "1", 2, "1_2", true},
                      CycleCase{"LastDayWithADayUnclaimedWaits", 30.0, 6, "3", 6, "3", false},
                      CycleCase{"LastDayAllClaimedStartsANewCycle", 30.0, 6, "", 0, "0", true},
                      CycleCase{"PiecesThatAreNotNumbersAreSkipped", 1.0, 2, "0_x__2", 2, "0_2", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardsTest, TheRussianLineSaysThatTheCycleWaitsForItsUnclaimedDays) {
    Store(30.0, 6, "3");
    Started();
    // The text tells the player that not all rewards of this round have been collected.
    EXPECT_EQ(LogCount("Вы не забрали все награды за этот круг"), 1);
    // The time that has passed is slightly over 30 hours by now, and the message is expected to
    // give it in whole hours.
    EXPECT_EQ(LogCount(" Last claim was 30 hours ago."), 1);
}

TEST_F(DailyRewardsTest, ADamagedDateRestartsTheWaitWithoutGrantingOrTakingADay) {
    Settings().SetString(kDate, "yesterday");
    Settings().SetInt(kLast, 2);
    Settings().SetString(kAvailable, "2");
    DailyRewardsController* rewards = Started();
    EXPECT_EQ(LogContaining("cannot be read"), 1);
    // The day and the list keep their stored values; only the date is replaced, by one that can be
    // read, so the next start has something to count from.
    EXPECT_EQ(rewards->LastReward(), 2);
    EXPECT_EQ(Settings().GetString(kAvailable), "2");
    EXPECT_TRUE(DailyRewardsController::ParseDate(Settings().GetString(kDate)).has_value());
}

TEST_F(DailyRewardsTest, DatesReadBackInTheRoundTripForm) {
    using namespace std::chrono;
    const auto may1 = sys_days{year{2024} / May / 1};
    // The offset is subtracted to get UTC: 09:30 at +02:00 is 07:30.
    EXPECT_EQ(DailyRewardsController::ParseDate("2024-05-01T09:30:00.0000000+02:00"), may1 + 7h + 30min);
    // The seventh decimal stands for 100 ns. The cast brings the expected value to the clock's own
    // tick, which may be coarser than a nanosecond on some platforms.
    EXPECT_EQ(DailyRewardsController::ParseDate("2024-05-01T09:30:00.0000001Z"),
              time_point_cast<Clock::duration>(may1 + 9h + 30min + nanoseconds(100)));
    // A negative offset is added, and its minutes count too: midnight at -05:30 is 05:30 UTC.
    EXPECT_EQ(DailyRewardsController::ParseDate("2024-05-01T00:00:00-05:30"), may1 + 5h + 30min);
    // These fail in turn for being empty, for month 13, for 30 February, for a space in place of
    // the T, for a point without digits, for an offset without its colon, and for text after the
    // end.
    for (const char* bad : {"", "2024-13-01T00:00:00Z", "2024-02-30T00:00:00Z", "2024-05-01 09:30:00Z",
                            "2024-05-01T09:30:00.Z", "2024-05-01T09:30:00+0200", "2024-05-01T09:30:00Z junk"}) {
        EXPECT_FALSE(DailyRewardsController::ParseDate(bad).has_value()) << bad;
    }
    const auto now = time_point_cast<Clock::duration>(Clock::now());
    const auto back = DailyRewardsController::ParseDate(DailyRewardsController::FormatDate(now));
    ASSERT_TRUE(back.has_value());
    // Formatting may drop ticks finer than the text can hold, so the round trip is checked to
    // within a microsecond and not for equality.
    EXPECT_LT(abs(*back - now), microseconds(1));
}

}  // namespace
