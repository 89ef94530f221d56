/*
 * Checks the mission catalogue against the city files, then the controller's answers drawn from
 * it. The first test takes each catalogue record, derives the same record and the templates from
 * the city's file, and compares them. The others work on the fixture's small catalogue of three
 * missions in Location1, mostly by setting the completed count in the profile and asking the
 * controller what it offers, counts or unlocks. They call Init on the controller themselves and do
 * not start a location, so no race is run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/city/LocationData.h"
#include "game/core/GameManager.h"
#include "game/missions/MissionTimeAttack.h"
#include "game/missions/RaceCheckPointZone.h"
#include "game/missions/TaskTimePoint.h"
#include "platform/engine/Resources.h"
#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

class CatalogueTest : public MissionFixture {};

// The catalogue record mirrors the city files, and every city's missions become templates
// whose tasks carry the file's checkpoints and limits.
TEST_F(CatalogueTest, MatchesTheCityFilesAndBuildsTheirMissions) {
    const auto config = MissionsConfig::Load();
    ASSERT_EQ(config->_missionData.size(), 4u);
    for (const MissionData& data : config->_missionData) {
        // The enum value doubles as the file number, so value 2 leads to Location2.json.
        const int l = static_cast<int>(data._typeLocation);
        const auto file = engine::Resources::DataRoot() / "locations" / ("Location" + std::to_string(l) + ".json");
        const auto cityFile = LoadLocationFile(file.string());
        ASSERT_TRUE(cityFile) << file;
        const MissionData expected = MissionData::FromLocation(*cityFile);
        // The sizes are asserted before the loop because it indexes both lists with the same i.
        ASSERT_EQ(data._missionsInformation.size(), expected._missionsInformation.size()) << l;
        for (std::size_t i = 0; i < expected._missionsInformation.size(); ++i) {
            const MissionInformation& a = data._missionsInformation[i];
            const MissionInformation& b = expected._missionsInformation[i];
            // Ids run 0, 1, 2 and so on in list order, so an id also gives the mission's place in
            // the list.
            EXPECT_EQ(a._idMission, static_cast<int>(i));
            EXPECT_EQ(std::tie(a._idMission, a._countLap, a._keyNameMission, a._keyDescriptionMission, a._rewardMission,
                               a._xpReward),
                      std::tie(b._idMission, b._countLap, b._keyNameMission, b._keyDescriptionMission, b._rewardMission,
                               b._xpReward))
                << "location " << l << " mission " << i;
        }
        const auto templates = BuildMissionsCityConfig(*cityFile);
        ASSERT_EQ(templates->_missions.size(), cityFile->missions.size());
        ASSERT_TRUE(templates->_freeRideMission);
        const CareerMissionData& last = cityFile->missions.back();
        // The last mission stands for its city. Its template is instantiated so that the checks
        // see the built tasks and zones, not just the data they came from.
        GameObject* built = engine::Instantiate(*templates->_missions.back());
        auto* mission = built->GetComponent<MissionTimeAttack>();
        ASSERT_NE(mission, nullptr);
        ASSERT_EQ(mission->_tasks.size(), last.checkpoints.size());
        for (std::size_t k = 0; k < last.checkpoints.size(); ++k) {
            auto* task = dynamic_cast<TaskTimePoint*>(mission->_tasks[k].Get());
            ASSERT_NE(task, nullptr);
            EXPECT_FLOAT_EQ(task->TimeTask(), last.checkpoints[k].timeLimit);
            ASSERT_NE(dynamic_cast<RaceCheckPointZone*>(task->_finishZone.Get()), nullptr);
            // The file is used as read, without mirroring, both for the templates and for this
            // comparison, so the two positions share the same coordinates.
            EXPECT_LT(glm::distance(task->_finishZone->GetTransform().Position(), last.checkpoints[k].position), 1e-3f);
        }
        // One city's mission is removed before the next city's is built.
        engine::Destroy(built);
    }
}

TEST_F(CatalogueTest, OffersTheFirstMissionNotYetCompleted) {
    missionController->Init(catalogue);  // three missions in Location1
    struct Row {
        int completed;
        int offered;
    };
    // The offered index is the completed count held to the last mission: with three missions, 1
    // gives 1, while 3 and 7 both give 2.
    for (const Row row : {Row{0, 0}, Row{1, 1}, Row{3, 2}, Row{7, 2}}) {
        dm->GetCompletedMissionData(TypeLocationEnum::Location1)._countCompleted = row.completed;
        const MissionInformation* info = missionController->GetCurrentMissionInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->_idMission, row.offered) << "completed " << row.completed;
    }
}

TEST_F(CatalogueTest, CountsAndLookupsOutsideTheCatalogue) {
    // Working on a copy leaves the fixture's catalogue as it was. Location3 gets two blank
    // entries, which is enough for counting: 3 + 2 = 5 in all, and 0 for a location that has no
    // record.
    auto config = std::make_shared<MissionsConfig>(*catalogue);
    MissionData second;
    second._typeLocation = TypeLocationEnum::Location3;
    second._missionsInformation.resize(2);
    config->_missionData.push_back(second);
    missionController->Init(config, BuildMissionsCityConfig(city));
    EXPECT_EQ(missionController->GetCountMissionLocation(TypeLocationEnum::Location1), 3);
    EXPECT_EQ(missionController->GetCountMissionLocation(TypeLocationEnum::Location3), 2);
    EXPECT_EQ(missionController->GetCountMissionLocation(TypeLocationEnum::Location2), 0);
    EXPECT_EQ(missionController->GetCountMission(), 5);
    EXPECT_EQ(missionController->GetMissionInfo(TypeLocationEnum::Location1, 3), nullptr);
    EXPECT_EQ(missionController->GetMissionInfo(TypeLocationEnum::Location1, -1), nullptr);
    // Career indexes run from 0 to 2 here, so 3 is the first one out of range. Free ride has a
    // single mission and takes no notice of the index.
    EXPECT_EQ(missionController->GetMission(TypeModeEnum::Career, 3), nullptr);
    EXPECT_NE(missionController->GetMission(TypeModeEnum::Career, 2), nullptr);
    EXPECT_NE(missionController->GetMission(TypeModeEnum::FreeRide, 99), nullptr);
    // A mode outside the two handled ones gives null and a single log line instead of a default
    // mission.
    EXPECT_EQ(missionController->GetMission(static_cast<TypeModeEnum>(5), 0), nullptr);
    EXPECT_EQ(LogCount("Argument out of range: typeMode"), 1);
}

TEST_F(CatalogueTest, ReplayingAnEarlierMissionKeepsTheCount) {
    missionController->Init(catalogue);
    struct Row {
        int before, won, after;
    };
    // The count becomes the larger of itself and won + 1: winning index 1 with 3 done leaves 3,
    // since 2 is smaller, and winning index 3 raises it to 4.
    for (const Row row : {Row{3, 1, 3}, Row{3, 3, 4}, Row{0, 0, 1}}) {
        dm->GetCompletedMissionData(TypeLocationEnum::Location1)._countCompleted = row.before;
        gm->SetIndexMission(row.won);
        // The call does not say which mission was won; that comes from the game manager's index,
        // so the index has to be set first.
        missionController->OnFinishMission(true, 0);
        EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location1), row.after) << row.before << " " << row.won;
    }
}

}  // namespace
}  // namespace missions_test

namespace missions_test {
namespace {

TEST_F(CatalogueTest, TheUnlockAllSwitchOpensEveryLocationWithoutSaving) {
    // Both passes begin with a profile of their own, so what the first one unlocks or saves does
    // not decide the second.
    for (const bool unlockAll : {false, true}) {
        dm->Init("MainProfile", true, std::make_shared<DefaultProfile>(), "EN");
        Frames(90);  // let the fresh profile's deferred save pass
        const auto file = Application::PersistentDataPath() / "MainProfile.json";
        // An explicit save puts the file on disk and settles its timestamp; a write after this
        // point would show up as a later time.
        dm->Save();
        ASSERT_TRUE(std::filesystem::exists(file));
        const auto written = std::filesystem::last_write_time(file);
        auto runtime = std::make_shared<RuntimeConsoleConfig>();
        runtime->UnlockAll = unlockAll;
        gm->Init(true, StateGameEnum::Menu, "", 1.0f, runtime);
        missionController->Init(catalogue);
        for (const auto l : {TypeLocationEnum::Location2, TypeLocationEnum::Location3, TypeLocationEnum::Location4}) {
            EXPECT_EQ(dm->IsUnlockLocation(l), unlockAll) << EnumName(l);
        }
        Frames(90);  // no deferred save was asked for either
        EXPECT_EQ(std::filesystem::last_write_time(file), written);
    }
}

}  // namespace
}  // namespace missions_test
