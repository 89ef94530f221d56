// Analytics events: their names, the log line for each, and the JSON line each leaves in the
// data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/DebugLogger.h"
#include "game/services/AnalyticsEventsBus.h"
#include "game/services/AnalyticsManager.h"
#include "platform/services/AnalyticsFile.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class AnalyticsEventsTest : public testing_support::EngineFixture {
protected:
    AnalyticsEventsTest() { LoadEmptyScene(); }

    // Reads the file afresh on each call, one JSON value per line. A missing file gives an empty
    // vector, while a line that is not valid JSON makes parse throw and fails the test.
    static std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(services::AnalyticsFile::Path());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsEventsTest, EachOperationSendsItsNamedEventOnceWithItsLogLine) {
    // The enum value ends the name in lower case, so Location2 gives career_location2 and Car7
    // gives buy_car7; LogEvent keeps its text as given.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { AnalyticsEventsBus::SendStartCareerEvent(TypeLocationEnum::Location2); }, "career_location2"},
        {[] { AnalyticsEventsBus::SendStartFreeRideEvent(TypeLocationEnum::Location1); }, "freeride_location1"},
        {[] { AnalyticsEventsBus::SendStartFreeRideEvent(TypeLocationEnum::Location4); }, "freeride_location4"},
        {[] { AnalyticsEventsBus::SendBuyCarEvent(TypeCarEnum::Car7); }, "buy_car7"},
        {[] { AnalyticsEventsBus::SendBuyColorEvent(); }, "buy_color"},
        {[] { AnalyticsEventsBus::SendFinalDailyRewardEvent(); }, "daily_reward_final"},
        {[] { AnalyticsEventsBus::LogEvent("Custom Event"); }, "Custom Event"},
    };
    // Everything is sent before the file is read, so line i has to belong to case i.
    for (const auto& [send, name] : cases) send();

    const std::vector<nlohmann::json> lines = Lines();
    // Must stop the test on a mismatch, because the loop below indexes lines by the number of
    // cases.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& name = cases[i].second;
        SCOPED_TRACE(name);
        EXPECT_EQ(lines[i].value("event", ""), name);
        // The date fills indexes 0 to 9, which puts the T at 10 and the Z at 23. The size is
        // asserted before either is read.
        const std::string time = lines[i].value("time", "");
        // 2024-05-01T07:30:00.123Z
        ASSERT_EQ(time.size(), 24u);
        EXPECT_EQ(time[10], 'T');
        EXPECT_EQ(time.back(), 'Z');
        EXPECT_EQ(LogCount(DebugLogger::Wrap("SENT EVENT: " + name, Color::Magenta())), 1);
    }
    // Seven sends have to share one manager, not leave an object each.
    EXPECT_EQ(engine::FindObjectsOfType<AnalyticsManager>().size(), 1u);
}

TEST_F(AnalyticsEventsTest, AnUnwritableDataFolderIsReportedOnceAndTheEventsStillGoOut) {
    // A plain file stands where the data folder should be, so nothing can be created beneath it.
    const std::filesystem::path blocker = Dir() / "not-a-folder";
    std::ofstream(blocker) << "x";
    engine::Application::SetPersistentDataPath(blocker);
    AnalyticsEventsBus::SendBuyColorEvent();
    AnalyticsEventsBus::SendBuyCarEvent(TypeCarEnum::Car1);
    EXPECT_EQ(LogContaining("Analytics events cannot be written"), 1);
    EXPECT_EQ(LogContaining("SENT EVENT: "), 2);

    // Once writing works again, a later failure is reported afresh.
    engine::Application::SetPersistentDataPath(Dir() / "data");
    AnalyticsEventsBus::SendBuyColorEvent();
    // Just the latest event: the two sent while writing failed are not held back and written
    // later.
    EXPECT_EQ(Lines().size(), 1u);
    engine::Application::SetPersistentDataPath(blocker);
    AnalyticsEventsBus::SendBuyColorEvent();
    // Log counts run on through the whole test, so 2 is the earlier report plus one for this new
    // failure.
    EXPECT_EQ(LogContaining("Analytics events cannot be written"), 2);
}

}  // namespace
