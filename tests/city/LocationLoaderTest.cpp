// Bad location input: each fault is reported once, naming the file and the item, and the rest
// of the city still loads.

#include "game/city/LocationData.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using nlohmann::json;

// A tiny but complete city: one two-way road between two junctions, a loop of four points.
const char* const kFixture = R"({
  "format": "zarvic-location", "version": 1, "location": 1, "name": "Fixture", "nameKey": "location1_name",
  "character": "test", "seed": 1,
  "ground": {"min": [-100, -100], "max": [100, 100], "kind": "grass"},
  "palette": [[0.5, 0.5, 0.5]],
  "areas": [{"kind": "park", "outline": [[20, 0, 20], [40, 0, 20], [40, 0, 40]]}],
  "barriers": [{"kind": "wall", "height": 1.5, "points": [[-100, 0, -100], [100, 0, -100]]}],
  "intersections": [
    {"id": 0, "pos": [0, 0, 0], "radius": 8, "outline": [[-5, 0, 8], [5, 0, 8], [0, 0, -8]], "corners": []},
    {"id": 1, "pos": [0, 0, 100], "radius": 8, "outline": [[-5, 0, 92], [5, 0, 92], [0, 0, 108]], "corners": []}],
  "roads": [{"id": 0, "from": 0, "to": 1, "points": [[0, 0, 8], [0, 0, 92]], "width": 9, "lanes": 2, "oneWay": false,
             "markings": "dashed", "pavement": 2, "crossings": false}],
  "buildings": [{"pos": [20, 0, 50], "size": [10, 10], "height": 8, "rot": 0, "style": 3, "colour": 0}],
  "furniture": [{"kind": "lamp", "pos": [6, 0, 50], "rot": 90}],
  "navPoints": [
    {"id": 0, "pos": [-2.25, 0, 10], "road": 0, "links": [1]},
    {"id": 1, "pos": [-2.25, 0, 90], "road": 0, "links": [2]},
    {"id": 2, "pos": [2.25, 0, 90], "road": 0, "links": [3]},
    {"id": 3, "pos": [2.25, 0, 10], "road": 0, "links": [0]}],
  "startPoints": [{"pos": [-2.25, 0, 10], "heading": 0, "node": 0}],
  "coinPoints": [{"pos": [-2.25, 0, 40]}, {"pos": [2.25, 0, 60]}],
  "parkingPoints": [{"pos": [-2.25, 0, 50], "heading": 0}],
  "nitroPoints": [{"pos": [2.25, 0, 30]}],
  "fuelZones": [{"pos": [-2.25, 0, 70], "heading": 0, "size": [4.5, 3, 14]}],
  "trafficRoutes": [{"id": 0, "closed": true, "points": [[-2.25, 0, 10], [-2.25, 0, 90], [2.25, 0, 90], [2.25, 0, 10]]}],
  "trafficSpawnPoints": [{"route": 0, "point": 1, "pos": [-2.25, 0, 90]}],
  "missions": {"startAllowance": 5, "freeRide": {"titleKey": "a", "descriptionKey": "b"},
    "career": [{"id": 0, "titleKey": "t", "descriptionKey": "d", "reward": 100, "xp": 10, "laps": 1, "targetSpeed": 10,
                "start": {"node": 0, "pos": [-2.25, 0, 10], "heading": 0},
                "checkpoints": [{"node": 2, "pos": [2.25, 0, 90], "routeLength": 84.12, "timeLimit": 14}]}]}
})";

// Both kinds of test here rest on this fixture: plain ones through the LocationLoader alias,
// table-driven ones by inheritance. The faults are provoked on purpose, so the console is silenced
// while a test runs.
class QuietLog : public testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // Turned on again after each test, since the switch is global to the process and would
    // otherwise stay off for the tests that follow.
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

using LocationLoader = QuietLog;

// The baseline for the spoiled cases: they expect exactly one problem, so a flaw in the fixture
// itself would be counted on top of theirs. Run this one first when many of them fail together.
TEST_F(LocationLoader, FixtureLoadsCleanly) {
    std::vector<std::string> problems;
    const auto data = game::ParseLocation(kFixture, "Fixture.json", &problems);
    ASSERT_TRUE(data.has_value());
    // front() on an empty list is no danger here, because gtest evaluates the streamed message
    // only when the check fails.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(data->navPoints.size(), 4u);
    EXPECT_EQ(data->navPoints[0].links, std::vector<int>{1});
    EXPECT_EQ(data->roads[0].markings, game::RoadMarking::Dashed);
    // The fixture writes the style as the number 3, which has to come out as House.
    EXPECT_EQ(data->buildings[0].style, game::BuildingStyle::House);
    ASSERT_EQ(data->missions.size(), 1u);
    EXPECT_EQ(data->missions[0].checkpoints[0].node, 2);
}

// One row of the table. The fixture is edited as parsed JSON, so a case states its fault alone and
// does not repeat the city's text.
struct BadInput {
    const char* name;
    std::function<void(json&)> spoil;
    const char* fragment;                              // in the one problem, with the file name
    // Runs last, and checks the neighbours of the spoiled item as well as what became of the item
    // itself.
    std::function<void(const game::LocationData&)> stillLoaded;
};

class BadLocationInput : public QuietLog, public testing::WithParamInterface<BadInput> {};

TEST_P(BadLocationInput, IsReportedOnceAndTheRestLoads) {
    // Parsed afresh for each case, so one case's damage never reaches another.
    json j = json::parse(kFixture);
    GetParam().spoil(j);
    // Must exist before ParseLocation runs, as it has to see the lines logged during that call.
    engine::ScopedLogCapture log;
    std::vector<std::string> problems;
    const auto data = game::ParseLocation(j.dump(), "Fixture.json", &problems);
    ASSERT_TRUE(data.has_value());
    // An assertion rather than an expectation, because problems[0] is read below. With none
    // reported the message says so; with several it shows the first and the last.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem reported" : problems[0] + " / " + problems.back());
    EXPECT_NE(problems[0].find("Fixture.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(GetParam().fragment), std::string::npos) << problems[0];
    // The problem is handed back to the caller and also logged, and the log may hold it one time
    // only.
    EXPECT_EQ(log.CountContaining(problems[0]), 1);
    // No case touches the road, so it must survive all of them.
    EXPECT_EQ(data->roads.size(), 1u);
    GetParam().stillLoaded(*data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLocationInput,
    testing::Values(
        BadInput{"MissingField", [](json& j) { j["coinPoints"][0].erase("pos"); }, "coinPoints[0]: missing field 'pos'",
                 [](const game::LocationData& d) {
                     // A coin without a position cannot be kept: two coins less the spoiled one
                     // leave one, and the other lists are untouched.
                     EXPECT_EQ(d.coinPoints.size(), 1u);
                     EXPECT_EQ(d.navPoints.size(), 4u);
                 }},
        BadInput{"UnknownField", [](json& j) { j["navPoints"][2]["colour"] = 3; }, "navPoints[2]: unknown field 'colour'",
                 [](const game::LocationData& d) {
                     // An unknown field is reported but costs nothing: the point stays, with its
                     // link to 3.
                     ASSERT_EQ(d.navPoints.size(), 4u);
                     EXPECT_EQ(d.navPoints[2].links, std::vector<int>{3});
                 }},
        BadInput{"DanglingLink", [](json& j) { j["navPoints"][1]["links"].push_back(99); },
                 "navPoints[1] (id 1): links to missing point 99",
                 [](const game::LocationData& d) {
                     // Only the bad link goes. The links [2, 99] become [2], and the point that
                     // held them remains.
                     ASSERT_EQ(d.navPoints.size(), 4u);
                     EXPECT_EQ(d.navPoints[1].links, std::vector<int>{2});
                 }},
        BadInput{"EmptyFuelZones", [](json& j) { j["fuelZones"] = json::array(); }, "no fuel zone",
                 [](const game::LocationData& d) {
                     // An empty list is itself the fault. It stays empty, no default zone is put
                     // in, and both coins still load.
                     EXPECT_TRUE(d.fuelZones.empty());
                     EXPECT_EQ(d.coinPoints.size(), 2u);
                 }},
        BadInput{"NoFuelZonesField", [](json& j) { j.erase("fuelZones"); }, "no fuel zone",
                 [](const game::LocationData& d) { EXPECT_EQ(d.missions.size(), 1u); }},
        BadInput{"WrongType", [](json& j) { j["buildings"][0]["pos"] = "left of the park"; },
                 "buildings[0]: field 'pos' must be [x, y, z]",
                 [](const game::LocationData& d) {
                     // The fixture's one building is dropped with its bad position, which empties
                     // that list, while the lamp in the next list still loads.
                     EXPECT_TRUE(d.buildings.empty());
                     EXPECT_EQ(d.furniture.size(), 1u);
                 }},
        BadInput{"CheckpointOffTheGraph", [](json& j) { j["missions"]["career"][0]["checkpoints"][0]["node"] = 40; },
                 "checkpoints[0]: refers to missing navigation point 40",
                 [](const game::LocationData& d) {
                     // Points run from 0 to 3, so node 40 is missing. The mission and its
                     // checkpoint are kept, with -1 as the node.
                     ASSERT_EQ(d.missions.size(), 1u);
                     EXPECT_EQ(d.missions[0].checkpoints[0].node, -1);
                 }}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// Unlike the item faults above, these leave no city at all, so the result has no value.
TEST_F(LocationLoader, UnreadableInputGivesNothing) {
    // The first text is not JSON. The second is valid JSON, but an array where the loader needs an
    // object.
    for (const char* text : {"{ not json", "[1, 2, 3]"}) {
        // Declared inside the loop so that each text starts from an empty list and the count of
        // one holds for it alone.
        std::vector<std::string> problems;
        EXPECT_FALSE(game::ParseLocation(text, "Broken.json", &problems).has_value()) << text;
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_NE(problems[0].find("Broken.json"), std::string::npos);
    }
    std::vector<std::string> problems;
    // A file that cannot be opened goes the same way: no value, and one problem that names the
    // file.
    EXPECT_FALSE(game::LoadLocationFile("/nonexistent/Location9.json", &problems).has_value());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Location9.json"), std::string::npos);
}

TEST(GroundHeight, InterpolatesInsideTheFieldAndClampsOutside) {
    game::GroundData g;
    game::HeightField f;
    f.origin = {10.0f, 20.0f};
    f.cell = 10.0f;
    f.cols = 2;
    f.rows = 2;
    // Stored row by row with x running fastest, so a height's index is row * cols + column;
    // heights[2] is x = 10, z = 30.
    f.heights = {0.0f, 10.0f,    // z = 20: x = 10, 20
                 20.0f, 30.0f};  // z = 30
    EXPECT_FLOAT_EQ(g.HeightAt(15.0f, 25.0f), 0.0f) << "no field: flat";
    g.heightField = f;
    // The middle (15, 25) is the mean of all four corners, 15. For (15, -5), z is held at 20 and x
    // lies halfway between 0 and 10, giving 5. (99, 99) is held at the far corner, 30.
    const struct {
        float x, z, h;
    } cases[] = {{10, 20, 0}, {20, 20, 10}, {10, 30, 20}, {15, 25, 15}, {20, 25, 20}, {0, 0, 0}, {99, 99, 30}, {15, -5, 5}};
    for (const auto& c : cases) EXPECT_NEAR(g.HeightAt(c.x, c.z), c.h, 0.01f) << c.x << ", " << c.z;
}

}  // namespace
