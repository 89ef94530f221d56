/*
 * Drives an ExperienceController against a real DataManager profile and checks how an experience
 * total becomes a level, a cap, listener calls, quest reports and a rank icon. The fixture's
 * constructor sets up the profile first, because the Controller helper shifts that profile's total
 * before it calls Init, which reads the level from it. Controllers made by the helper report to
 * one spy and one quest counter, so records add up within a test. The last test swaps the small
 * hand-made tables for the configs that Load returns.
 */
#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "game/progress/ExperienceController.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Keeps the values in call order, so a test can check how often it was called as well as with
// what.
struct ExperienceSpy : IExperienceListener {
    std::vector<int> changes;
    std::vector<int> levelUps;
    void OnExperienceChange(int newExp) override { changes.push_back(newExp); }
    void OnLevelUp(int newLevel) override { levelUps.push_back(newLevel); }
};

class ExperienceTest : public testing_support::GameFixture {
protected:
    ExperienceTest() {
        LoadEmptyScene();
        profile = GameObject::Create("profile")->AddComponent<DataManager>();
        profile->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
    }
    // A controller over the table 0, 100, 250, 500 with icons for two ranks, starting at `total`.
    ExperienceController* Controller(int total, std::vector<int> table = {0, 100, 250, 500}) {
        auto levels = std::make_shared<ExperienceConfig>();
        levels->_experienceLevel = std::move(table);
        auto icons = std::make_shared<RankIconsConfig>();
        icons->sprite = {"rank_1", "rank_2"};
        // AddExperience takes a difference, so the helper can also lower the total: with the
        // profile at 500, asking for 260 adds -240. This has to come before Init, and the spy is
        // attached after both, so set-up leaves no entries in it.
        profile->AddExperience(total - profile->PlayerData().Experience, 1 << 30, false);
        auto* c = GameObject::Create("experience")->AddComponent<ExperienceController>();
        c->Init(levels, icons);
        c->SetQuestReport([this](DailyQuestType type, int amount) {
            if (type == DailyQuestType::LevelUp) questReports += amount;
        });
        c->AddExperienceListener(&spy);
        // If this second call took effect, the cap test would see {500, 500} instead of {500}.
        c->AddExperienceListener(&spy);  // registered once
        return c;
    }

    DataManager* profile = nullptr;
    ExperienceSpy spy;
    // Sums the reported amounts, so one report of 3 would not pass for one report of 1.
    int questReports = 0;
};

TEST_F(ExperienceTest, LevelsComeFromTheTableAndTheTotalIsCappedAtItsEnd) {
    struct Case {
        int total;
        int level;
    };
    // A threshold belongs to the level it opens: 99 is still level 0, 100 is level 1. A negative
    // total counts as level 0.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{249, 1}, Case{250, 2},
                          Case{500, 3}}) {
        EXPECT_EQ(Controller(0)->CalculateLevelNumber(c.total), c.level) << c.total;
    }

    ExperienceController* xp = Controller(0);
    EXPECT_EQ(xp->CalculateExpForLevel(3), 500);
    // Four entries give levels 0 to 3, so level 4 has no threshold and the answer is -1.
    EXPECT_EQ(xp->CalculateExpForLevel(4), -1);
    xp->AddExperience(600);
    EXPECT_EQ(xp->Experience(), 500);
    EXPECT_EQ(profile->PlayerData().Experience, 500);
    EXPECT_EQ(xp->LevelNumber(), 3);
    EXPECT_TRUE(xp->IsMaxLevel());
    EXPECT_EQ(xp->ExperienceForNewLevel(), -1);
    // The previous threshold is where the current level starts, here 500 for level 3.
    EXPECT_EQ(xp->ExperienceForPrevLevel(), 500);
    EXPECT_TRUE(profile->IsDirty());
    EXPECT_EQ(spy.changes, std::vector<int>{500});

    // Init derives the level from the profile.
    EXPECT_EQ(Controller(260)->LevelNumber(), 2);
    EXPECT_FALSE(Controller(260)->IsMaxLevel());
}

TEST_F(ExperienceTest, SeveralLevelsAtOnceAreOneLevelUpAndOneQuestReport) {
    const std::vector<int> table = {0, 10, 20, 30, 40, 50, 60, 70};
    ExperienceController* xp = Controller(30, table);
    ASSERT_EQ(xp->LevelNumber(), 3);
    // 30 + 35 = 65 crosses 40, 50 and 60, yet the listener hears only the final level, 6.
    xp->AddExperience(35);
    EXPECT_EQ(spy.levelUps, std::vector<int>{6});
    EXPECT_EQ(questReports, 1);
    // The jump passes level 5, where the icon changes, but ends on 6, and the key stays unset.
    EXPECT_FALSE(Settings().HasKey(ExperienceController::kNewRankKey));

    xp->AddExperience(3);  // no new level: no report
    EXPECT_EQ(spy.levelUps.size(), 1u);
    EXPECT_EQ(questReports, 1);
    // Listeners receive the new total, not the amount added.
    EXPECT_EQ(spy.changes, (std::vector<int>{65, 68}));
}

TEST_F(ExperienceTest, ReachingARankLevelLeavesItForTheMenuPopup) {
    const std::vector<int> table = {0, 10, 20, 30, 40, 50, 60, 70};
    ExperienceController* xp = Controller(45, table);
    xp->AddExperience(5);
    EXPECT_EQ(xp->LevelNumber(), 5);
    // The default of -1 keeps a missing key from looking like a stored level.
    EXPECT_EQ(Settings().GetInt(ExperienceController::kNewRankKey, -1), 5);
    EXPECT_EQ(xp->GetRankIcon(xp->LevelNumber()), "rank_2");
    // Kept on disk, not only in memory.
    engine::SettingsStore reread(Settings().File());
    EXPECT_EQ(reread.GetInt(ExperienceController::kNewRankKey, -1), 5);
}

TEST_F(ExperienceTest, RankIconsChangeEveryFiveLevels) {
    ExperienceController* xp = Controller(0);
    for (int level = 0; level <= 4; ++level) EXPECT_EQ(xp->GetRankIcon(level), "rank_1") << level;
    for (int level = 5; level <= 9; ++level) EXPECT_EQ(xp->GetRankIcon(level), "rank_2") << level;
    // The index is level / 5, so level 10 asks for icon 2 while the list holds only 0 and 1.
    EXPECT_FALSE(xp->GetRankIcon(10).has_value());
    EXPECT_EQ(ExperienceController::CalculateIndex(14), 2);
}

TEST_F(ExperienceTest, RemovedListenersHearNothing) {
    ExperienceController* xp = Controller(0);
    xp->RemoveExperienceListener(&spy);
    xp->RemoveExperienceListener(&spy);
    // 150 crosses the threshold at 100, so a listener still registered would have received both
    // calls.
    xp->AddExperience(150);
    EXPECT_TRUE(spy.changes.empty());
    EXPECT_TRUE(spy.levelUps.empty());
}

TEST_F(ExperienceTest, WithoutATableExperienceIsKeptUncapped) {
    auto* xp = GameObject::Create("experience")->AddComponent<ExperienceController>();
    xp->Init(nullptr, nullptr);
    xp->AddExperience(1234);
    EXPECT_EQ(profile->PlayerData().Experience, 1234);
    EXPECT_EQ(xp->LevelNumber(), 0);
    // With no table there is no next level to reach, so level 0 already counts as the highest.
    EXPECT_TRUE(xp->IsMaxLevel());
    EXPECT_FALSE(xp->GetRankIcon(0).has_value());
}

TEST_F(ExperienceTest, TheCommittedTableRisesForTwentyFiveLevelsOrMoreAndEveryRankHasAnIcon) {
    const auto levels = ExperienceConfig::Load();
    const auto icons = RankIconsConfig::Load();
    const auto& table = levels->ExperienceLevel();
    ASSERT_GE(table.size(), 25u);
    EXPECT_EQ(table.front(), 0);
    // Starts at 2 because each check compares two neighbouring steps: for 0, 10, 25 it is 15
    // against 10.
    for (std::size_t i = 2; i < table.size(); ++i) {
        EXPECT_GT(table[i] - table[i - 1], table[i - 1] - table[i - 2]) << "step to level " << i << " does not grow";
    }
    auto* xp = GameObject::Create("experience")->AddComponent<ExperienceController>();
    xp->Init(levels, icons);
    for (int level = 0; level < static_cast<int>(table.size()); ++level) {
        const auto icon = xp->GetRankIcon(level);
        ASSERT_TRUE(icon.has_value()) << level;
        EXPECT_EQ(*icon, "rank_" + std::to_string(level / 5 + 1));
    }
    for (const auto& entry : LogSink().Entries()) EXPECT_EQ(entry.message.find("Config"), std::string::npos) << entry.message;
}

}  // namespace
