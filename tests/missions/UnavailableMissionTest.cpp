/*
 * Starts career missions that cannot be run and checks how the game backs out: the state returns
 * to the menu, one message waits there, the log names the culprit and no start screen is left.
 * Each case reaches this through the same StartGame call, with the mission index and the city's
 * configuration set beforehand. One case needs a mission that the fixture's city does not supply,
 * so a helper swaps it into a copy of the configuration.
 */
#include <gtest/gtest.h>

#include "game/missions/RaceFinishZone.h"
#include "tests/missions/MissionFixture.h"

namespace missions_test {
namespace {

// A mission whose only task is a plain task without spawn points.
std::shared_ptr<MissionsCityConfig> WithBareTask(std::shared_ptr<const MissionsCityConfig> base) {
    auto config = std::make_shared<MissionsCityConfig>(*base);
    // Only entry 0 is replaced, so a case that asks for the bare task must also use index 0. The
    // mission gets a circuit and the task a finish zone, which leaves the absent spawn points as
    // what the log is expected to name.
    config->_missions[0] = std::make_shared<engine::Template>("BareMission", [](GameObject& root) {
        auto* mission = root.AddComponent<Mission>();
        mission->_waypointCircuit = root.AddComponent<WaypointCircuit>();
        auto* task = GameObject::Create("Task", &root.GetTransform())->AddComponent<Task>();
        task->_finishZone = GameObject::Create("Finish", &task->GetTransform())->AddComponent<RaceFinishZone>();
        mission->_tasks.emplace_back(task);
    });
    return config;
}

struct Case {
    const char* name;
    int index;
    bool bareTask;
    const char* reported;  // what the error line names
};

class UnavailableMissionTest : public MissionFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(UnavailableMissionTest, IsReportedAndTheMenuComesBackWithAMessage) {
    const Case& c = GetParam();
    // The pending message is held statically and can outlive a test, so any leftover is taken out
    // before the start.
    MissionController::TakePendingMenuMessage();
    gm->SetGameMode(TypeModeEnum::Career);
    gm->SetIndexMission(c.index);
    root->_missionsCityConfig = c.bareTask ? WithBareTask(BuildMissionsCityConfig(city)) : BuildMissionsCityConfig(city);
    root->StartGame();
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Menu);
    EXPECT_EQ(MissionController::TakePendingMenuMessage(), MissionController::kUnavailableMessage);
    // The first take also clears the message, so a second one finds nothing.
    EXPECT_TRUE(MissionController::TakePendingMenuMessage().empty());
    EXPECT_EQ(LogContaining("cannot be played"), 1);
    EXPECT_EQ(LogContaining(c.reported), 1) << c.name;
    EXPECT_FALSE(startRace);  // no start screen waits for a race that cannot run
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnavailableMissionTest,
    ::testing::Values(Case{"unreachable checkpoint", 1, false, "Mission career mission 1 of Location1 \"mission_test_2_title\" cannot be played"},
                      Case{"task without spawn points", 0, true, "task Task has no spawn points"},
                      Case{"index outside the catalogue", 7, false, "career mission 7 of Location1"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Test names may not contain spaces, so "unreachable checkpoint" becomes
        // "unreachable_checkpoint".
        std::string n = info.param.name;
        for (char& ch : n) ch = ch == ' ' ? '_' : ch;
        return n;
    });

}  // namespace
}  // namespace missions_test
