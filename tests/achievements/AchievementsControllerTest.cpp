// Counters, earning and reporting of the achievements controller.
#include <gtest/gtest.h>

#include "game/achievements/AchievementsDisplayController.h"
#include "tests/achievements/AchievementsFixture.h"

using namespace game;
using achievements_test::Report;

namespace {

class AchievementsControllerTest : public achievements_test::AchievementsFixture {};

TEST_F(AchievementsControllerTest, TheStartWaitsForItsRecordAndReportsWhatTheStoredCountersEarnedOnce) {
    // A stored count of 3 is past the limit of 1 but short of 5, so only one of the two
    // achievements on this counter is due at the start.
    Settings().SetInt("BuyCar", 3);
    SignIn();
    AchievementsController* c = AchievementsController::Instance();
    Frames(5);
    EXPECT_FALSE(c->IsStarted());  // no record yet
    c->Init(Config({Row(AchievementNames::BuyCar, StatisticValues::BuyCar, 1),
                    Row(AchievementNames::UnlockAllCar, StatisticValues::BuyCar, 5),
                    Row(AchievementNames::WinFirstRace, StatisticValues::WinFirstRace, 1)}));
    ASSERT_TRUE(Started());
    Frames(5);
    // The extra frames give a repeated report the chance to show. The service is passed the
    // achievement's name, not the "gp_" id from its row.
    EXPECT_EQ(reports, (std::vector<Report>{{"BuyCar", 1.0f}}));
    EXPECT_EQ(LogCount("Achievements controller started!"), 1);
    // Living in the persistent scene keeps the controller and its counters across scene changes.
    EXPECT_EQ(c->GetGameObject().GetScene(), &Eng().Scenes().PersistentScene());

    const auto table = c->GetAchievementsTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].Info.Id(), AchievementNames::BuyCar);
    EXPECT_TRUE(table[0].Earned);
    EXPECT_EQ(table[0].Value, 3);
    // The share is capped: 3 of 1 still reads as 1.
    EXPECT_FLOAT_EQ(table[0].Percent, 1.0f);
    EXPECT_EQ(table[1].Info.Id(), AchievementNames::UnlockAllCar);
    EXPECT_FALSE(table[1].Earned);
    EXPECT_EQ(table[1].Value, 3);
    // 3 / 5 = 0.6. The value and the share are filled in for achievements not yet earned as well.
    EXPECT_FLOAT_EQ(table[1].Percent, 0.6f);
    EXPECT_EQ(table[1].Info.CurrentValue(), 3);
    EXPECT_FALSE(table[2].Earned);
    EXPECT_EQ(table[2].Value, 0);
    EXPECT_FLOAT_EQ(table[2].Percent, 0.0f);
    const auto onBuyCar = c->GetAchievements(StatisticValues::BuyCar);
    ASSERT_EQ(onBuyCar.size(), 2u);
    EXPECT_EQ(onBuyCar[1].Info.Id(), AchievementNames::UnlockAllCar);
}

TEST_F(AchievementsControllerTest, EachAchievementIsEarnedAndReportedOnceWhenItsCounterReachesTheLimit) {
    SignIn();
    // WinFirstRace feeds two achievements with limits 1 and 5, so a single counter has to earn
    // each of them at its own step and leave the other alone.
    AchievementsController* c = Controller({Row(AchievementNames::WinFirstRace, StatisticValues::WinFirstRace, 1),
                                            Row(AchievementNames::ChangeColor, StatisticValues::ChangeColor, 2),
                                            Row(AchievementNames::FinishAllRace, StatisticValues::WinFirstRace, 5)});
    ASSERT_TRUE(Started());
    achievements_test::EarnSpy spy;
    c->SetAchievementListener(&spy);
    // One increment by 1 and the reports it must cause at once, with no frame run in between.
    struct Step {
        StatisticValues stat;
        std::vector<Report> reported;
    };
    const std::vector<Step> steps{
        {StatisticValues::WinFirstRace, {{"WinFirstRace", 1.0f}}},
        {StatisticValues::ChangeColor, {}},
        {StatisticValues::WinFirstRace, {}},
        {StatisticValues::ChangeColor, {{"ChangeColor", 1.0f}}},  // limit - 1 to limit
        {StatisticValues::ChangeColor, {}},
        {StatisticValues::WinFirstRace, {}},
        {StatisticValues::WinFirstRace, {}},
        {StatisticValues::WinFirstRace, {{"FinishAllRace", 1.0f}}},  // the fifth win
        {StatisticValues::WinFirstRace, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Emptied before each increment, so a report sent again at a later step cannot hide behind
        // an earlier one.
        reports.clear();
        c->Increment(steps[i].stat, 1);
        EXPECT_EQ(reports, steps[i].reported) << "step " << i;
    }
    // Nine increments lead to three calls: the listener is not called for steps that earn nothing.
    EXPECT_EQ(spy.calls, (std::vector<std::vector<AchievementNames>>{
                             {AchievementNames::WinFirstRace}, {AchievementNames::ChangeColor}, {AchievementNames::FinishAllRace}}));
    // Stored under the member names, and written out.
    const SettingsStore reread(Settings().File());
    // Counting goes on past the limit: six of the steps are wins and three are colour changes. The
    // second store reads the same file, so these values come from disk and not from the
    // controller's memory.
    EXPECT_EQ(reread.GetInt("WinFirstRace"), 6);
    EXPECT_EQ(reread.GetInt("ChangeColor"), 3);
    // A counter that was never incremented leaves no key behind.
    EXPECT_FALSE(reread.HasKey("BuyCar"));
    EXPECT_EQ(c->GetAchievements(StatisticValues::WinFirstRace)[1].Info.CurrentValue(), 6);
}

TEST_F(AchievementsControllerTest, WithoutARecordNothingCountsNotEvenTheStoredCounter) {
    SignIn();
    AchievementsController* c = AchievementsController::Instance();
    // Tried once before Init and once after a null record, since both leave the controller without
    // rows.
    c->Increment(StatisticValues::BuyCar, 1);
    c->Init(nullptr);
    c->Increment(StatisticValues::BuyCar, 1);
    Frames(5);
    EXPECT_FALSE(Settings().HasKey("BuyCar"));
    EXPECT_TRUE(c->GetAchievementsTable().empty());
    EXPECT_TRUE(reports.empty());
    // A null record does not count as one: the controller goes on waiting, even after several
    // frames.
    EXPECT_FALSE(c->IsStarted());
}

TEST_F(AchievementsControllerTest, AnIncrementBeforeTheStartAddsToWhatEarlierRunsStored) {
    // The menu counts finished cities in the frame it starts, before the controller has loaded
    // its counters: the stored count must grow, not start again from the increment.
    Settings().SetInt("FinishRaceLoc1", 2);
    // Signing in comes before the increment, because a report made with no signed-in service is
    // dropped.
    SignIn();
    AchievementsController* c = Controller({Row(AchievementNames::FinishRaceLoc1, StatisticValues::FinishRaceLoc1, 3)});
    c->Increment(StatisticValues::FinishRaceLoc1, 1);
    // 2 stored + 1 = 3, which is also the limit, so the achievement is earned and reported before
    // the start routine has run.
    EXPECT_EQ(Settings().GetInt("FinishRaceLoc1"), 3);
    EXPECT_EQ(reports, (std::vector<Report>{{"FinishRaceLoc1", 1.0f}}));
    ASSERT_TRUE(Started());
    // The start also checks the stored counters, and 3 meets the limit there too, so it has to
    // know that this one has been dealt with.
    EXPECT_EQ(reports.size(), 1u);  // not again at the start
    EXPECT_EQ(c->StatValue(StatisticValues::FinishRaceLoc1), 3);
    EXPECT_TRUE(c->IsEarned(AchievementNames::FinishRaceLoc1));
}

TEST_F(AchievementsControllerTest, LookUpsByNameFindOnlyConfiguredAchievements) {
    AchievementsController* c = Controller({Row(AchievementNames::BuyCar, StatisticValues::BuyCar, 1)});
    // A copy, because the shared record that Config returns is gone at the end of this statement.
    // It holds the same row as the controller's, so both look-ups can be held to the same answers.
    const AchievementConfig config = *Config({Row(AchievementNames::BuyCar, StatisticValues::BuyCar, 1)});
    struct Case {
        const char* name;
        bool found;
    };
    // Names must match exactly: another case or a trailing space is a miss, and so is a valid
    // achievement name that has no row.
    for (const Case& k : {Case{"BuyCar", true}, Case{"FinishAllRace", false}, Case{"buycar", false}, Case{"", false},
                          Case{"BuyCar ", false}}) {
        // Starts out pointing at a real row, so a miss passes only if the look-up itself sets the
        // pointer to null.
        const IAchievement* achievement = &config.Achievements()[0];
        EXPECT_EQ(c->TryGetAchievement(k.name, achievement), k.found) << k.name;
        if (k.found) {
            ASSERT_NE(achievement, nullptr);
            EXPECT_EQ(achievement->GooglePlayServiceId(), "gp_BuyCar");
        } else {
            EXPECT_EQ(achievement, nullptr) << k.name;
        }
        // Filled beforehand for the same reason: on a miss the row passed in must be overwritten,
        // not left as it was.
        AchievementInfo info = config.Achievements()[0];
        EXPECT_EQ(config.TryGetValue(k.name, info), k.found) << k.name;
        EXPECT_EQ(info.GooglePlayServiceId(), k.found ? "gp_BuyCar" : "") << k.name;
    }
}

TEST_F(AchievementsControllerTest, TheDisplayHearsOfEarnedAchievementsUntilItIsDestroyed) {
    AchievementsController* c = Controller({Row(AchievementNames::BuyCar, StatisticValues::BuyCar, 1),
                                            Row(AchievementNames::UnlockAllCar, StatisticValues::BuyCar, 2)});
    ASSERT_TRUE(Started());
    auto* first = GameObject::Create("display 1")->AddComponent<AchievementsDisplayController>();
    first->Init();
    // The count becomes 1, which meets the first limit but not the second.
    c->Increment(StatisticValues::BuyCar, 1);
    EXPECT_EQ(first->AchivEarned(), (std::vector<AchievementNames>{AchievementNames::BuyCar}));

    // A display that took over keeps listening when the older one goes.
    auto* second = GameObject::Create("display 2")->AddComponent<AchievementsDisplayController>();
    // Init makes this display the listener in place of the first one, which still exists at this
    // point.
    second->Init();
    engine::Destroy(&first->GetGameObject());
    Frames(1);
    // The first display may give up the listener's place only while it holds it itself; clearing
    // it regardless would cut off the second.
    EXPECT_EQ(c->AchievementListener(), second);
    // The count goes from 1 to 2 and earns UnlockAllCar. The second display lists that one alone,
    // as BuyCar was earned before it listened.
    c->Increment(StatisticValues::BuyCar, 1);
    EXPECT_EQ(second->AchivEarned(), (std::vector<AchievementNames>{AchievementNames::UnlockAllCar}));
    engine::Destroy(&second->GetGameObject());
    Frames(1);
    // With no successor, the controller must not keep a pointer to the destroyed display.
    EXPECT_EQ(c->AchievementListener(), nullptr);
}

}  // namespace
