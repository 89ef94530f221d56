// The menu's start counts finished cities and the finished career towards their achievements.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "game/core/DataManager.h"
#include "game/core/MainMenuGame.h"
#include "game/missions/MissionController.h"
#include "tests/achievements/AchievementsFixture.h"

using namespace game;

namespace {

// The order ties each name to a slot in Case::counted: slots 0 to 3 are the four cities and slot 4
// the whole career. Counters() uses the names as settings keys, so moving one here means moving
// the numbers in all the cases too.
constexpr std::array<const char*, 5> kCounters{"FinishRaceLoc1", "FinishRaceLoc2", "FinishRaceLoc3", "FinishRaceLoc4",
                                               "FinishAllRace"};

// One row describes a whole world: the fixture's constructor builds the catalogue and the profile
// from it, and the test compares the counters with its last field.
struct Case {
    const char* name;
    std::array<int, 4> missions;  // per city in the catalogue; -1: the city has no entry
    std::array<int, 4> finished;  // per city in the profile
    std::array<int, 5> counted;   // counters after one menu start, in kCounters order
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MenuAchievementsTest : public achievements_test::AchievementsFixture, public testing::WithParamInterface<Case> {
protected:
    // The profile comes first and gets a frame to run in, then the achievement rows, the menu and
    // the catalogue. Finished missions are reported last, when the mission controller already has
    // its catalogue.
    MenuAchievementsTest() {
        profile = DataManager::Instance();
        profile->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
        std::vector<AchievementInfo> rows;
        // The same number serves as achievement and as statistic, so each of the five rows is
        // driven by a statistic of its own.
        for (int i = 5; i < 10; ++i) {
            rows.push_back(Row(static_cast<AchievementNames>(i), static_cast<StatisticValues>(i), 1));
        }
        Controller(rows);
        menu = GameObject::Create("MainMenuGame")->AddComponent<MainMenuGame>();
        auto* missions = GameObject::Create("MissionController")->AddComponent<MissionController>();
        auto catalogue = std::make_shared<MissionsConfig>();
        for (int l = 0; l < 4; ++l) {
            // A count of -1 leaves the city out, while 0 adds an entry with an empty mission list.
            // So {2, 1, 0, -1} gives three entries, with 2, 1 and 0 missions.
            if (GetParam().missions[l] < 0) continue;
            MissionData data;
            data._typeLocation = static_cast<TypeLocationEnum>(l + 1);
            data._missionsInformation.resize(static_cast<std::size_t>(GetParam().missions[l]));
            catalogue->_missionData.push_back(std::move(data));
        }
        missions->Init(catalogue);
        menu->_missionController = missions;
        for (int l = 0; l < 4; ++l) {
            // CompletedMission takes the index of a mission, not a count: two finished missions
            // are reported as index 1 in a single call. Without the check a city with nothing
            // finished would pass index -1.
            if (GetParam().finished[l] > 0) {
                profile->CompletedMission(static_cast<TypeLocationEnum>(l + 1), GetParam().finished[l] - 1, false);
            }
        }
    }
    std::array<int, 5> Counters() const {
        std::array<int, 5> out{};
        for (std::size_t i = 0; i < kCounters.size(); ++i) out[i] = engine::SettingsStore::Get().GetInt(kCounters[i]);
        return out;
    }
    DataManager* profile = nullptr;
    MainMenuGame* menu = nullptr;
};

// Nothing remembers that a city was already counted, so a second start adds the same amounts: {1,
// 1, 0, 0, 1} becomes {2, 2, 0, 0, 2}.
TEST_P(MenuAchievementsTest, EveryMenuStartCountsTheFinishedCitiesAgain) {
    const Case& k = GetParam();
    menu->CheckAchievements();
    EXPECT_EQ(Counters(), k.counted);
    menu->CheckAchievements();
    std::array<int, 5> twice{};
    for (std::size_t i = 0; i < twice.size(); ++i) twice[i] = 2 * k.counted[i];
    EXPECT_EQ(Counters(), twice);
}

// The fifth counter needs every city that has missions, so FirstCityFinished leaves it at 0.
// EmptyCatalogue leaves it at 0 as well: a career without any missions does not count as finished.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuAchievementsTest,
    testing::Values(Case{"NothingFinished", {2, 1, 0, -1}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}},
                    Case{"FirstCityHalfway", {2, 1, 0, -1}, {1, 0, 0, 0}, {0, 0, 0, 0, 0}},
                    Case{"FirstCityFinished", {2, 1, 0, -1}, {2, 0, 0, 0}, {1, 0, 0, 0, 0}},
                    // Cities without missions (none listed, or no entry) have nothing to finish.
                    Case{"WholeCareerFinished", {2, 1, 0, -1}, {2, 1, 0, 0}, {1, 1, 0, 0, 1}},
                    Case{"EmptyCatalogue", {-1, -1, -1, -1}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}},
                    Case{"EveryCityFinished", {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
