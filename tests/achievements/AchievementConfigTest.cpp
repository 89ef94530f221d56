// The achievements record: the committed rows and what a broken one does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <pugixml.hpp>

#include "game/achievements/AchievementConfig.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class AchievementConfigTest : public testing_support::GameFixture {};

TEST_F(AchievementConfigTest, TheCommittedRecordHasOneAchievementPerCounterWithTextsInBothLanguages) {
    const auto config = AchievementConfig::Load();
    ASSERT_EQ(config->Achievements().size(), static_cast<std::size_t>(kAchievementCount));
    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((engine::Resources::DataRoot() / "Localization.xml").c_str()));
    std::set<StatisticValues> counters;
    for (const AchievementInfo& a : config->Achievements()) {
        const std::string name(EnumName(a.Id()));
        // Each achievement must count on the statistic with its own number; the two are different
        // enums, so they are compared as ints.
        EXPECT_EQ(static_cast<int>(a.StatValue()), static_cast<int>(a.Id())) << name;
        counters.insert(a.StatValue());
        EXPECT_GE(a.Limit(), 1) << name;
        EXPECT_LE(a.Limit(), 10) << name;
        for (const std::string& key : {a.TitleKey(), a.DescriptionKey()}) {
            const pugi::xml_node row = table.child("Localization").child(key.c_str());
            EXPECT_FALSE(std::string(row.attribute("EN").value()).empty()) << key;
            EXPECT_FALSE(std::string(row.attribute("RU").value()).empty()) << key;
        }
    }
    // The set drops repeats, so this size is reached only if no two achievements share a counter.
    EXPECT_EQ(counters.size(), static_cast<std::size_t>(kAchievementCount));
    // The committed record must load without complaint; the loader's missing-file message, for
    // one, contains "Config".
    for (const auto& entry : LogSink().Entries()) EXPECT_EQ(entry.message.find("Config"), std::string::npos) << entry.message;
}

TEST_F(AchievementConfigTest, BadRowsAreReportedAndSkipped) {
    // The root has to move before Load, which would otherwise read the committed record.
    engine::Resources::SetDataRoot(Dir().Path());
    std::filesystem::create_directories(Dir() / "config");
    // The stream is a temporary, so the file is closed before Load reads it. Of rows 0 to 6, only
    // 0 and 6 survive: row 1 has a bad id, row 2 gives its counter as text, row 3 has limit 0, row
    // 4 repeats id 2 and row 5 is no object.
    std::ofstream(Dir() / "config" / "AchievementConfig.json") << R"({"_achievements": [
        {"_id": 2, "_statValue": 2, "_limit": 4, "_titleKey": "t", "_googlePlayServiceId": "gp"},
        {"_id": 10, "_statValue": 2, "_limit": 1},
        {"_id": 3, "_statValue": "BuyCar", "_limit": 1},
        {"_id": 4, "_statValue": 4, "_limit": 0},
        {"_id": 2, "_statValue": 5, "_limit": 1},
        "not a row",
        {"_id": 9, "_statValue": 9}]})";
    const auto config = AchievementConfig::Load();
    ASSERT_EQ(config->Achievements().size(), 2u);
    const AchievementInfo& first = config->Achievements()[0];
    EXPECT_EQ(first.Id(), AchievementNames::BuyCar);
    // Row 4 repeats this id with limit 1, so 4 shows that the first of two duplicates is kept.
    EXPECT_EQ(first.Limit(), 4);
    EXPECT_EQ(first.TitleKey(), "t");
    EXPECT_EQ(first.GooglePlayServiceId(), "gp");
    EXPECT_EQ(config->Achievements()[1].Id(), AchievementNames::FinishAllRace);
    EXPECT_EQ(config->Achievements()[1].Limit(), 1);  // the default
    EXPECT_EQ(LogContaining("row 1 has no valid \"_id\""), 1);
    EXPECT_EQ(LogContaining("row 2 has no valid \"_statValue\""), 1);
    EXPECT_EQ(LogContaining("row 3 (UnlockAllCar) has \"_limit\" 0, below 1"), 1);
    EXPECT_EQ(LogContaining("BuyCar is listed twice"), 1);
    EXPECT_EQ(LogContaining("row 5 has no valid \"_id\""), 1);

    std::filesystem::remove(Dir() / "config" / "AchievementConfig.json");
    // A missing file still yields a record, only with no rows, so callers can read it without a
    // null check.
    EXPECT_TRUE(AchievementConfig::Load()->Achievements().empty());
    EXPECT_EQ(LogContaining("AchievementConfig.json is missing or unreadable"), 1);
}

}  // namespace
