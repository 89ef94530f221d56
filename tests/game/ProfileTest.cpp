/*
 * Tests the player profile from its encoded file up to the rules for money, missions, cars and
 * quests. A test creates a DataManager, calls Init and runs a frame in which Start loads or
 * creates the profile. Later changes mark the data dirty and are saved after a delay or at once,
 * while the write itself runs off the frame. Tests therefore advance game time, and flush where
 * they need the finished file. The file is read back with a separate decoder, so an error shared
 * by the game's own encoder and decoder would still show.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/core/DataManager.h"
#include "game/core/ProfileCodec.h"
#include "platform/engine/Files.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// A second, deliberately simple decoder, so the file format is not only checked by its writer.
std::string IndependentBase64Decode(const std::string& in) {
    // The position of a character in this string is its six-bit value.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0, value = 0;
    for (char c : in) {
        // Padding carries no data, so decoding ends at the first one.
        if (c == '=') break;
        const auto pos = alphabet.find(c);
        // The marker is not valid JSON, so a caller that parses the result fails instead of
        // working on half-decoded text.
        if (pos == std::string::npos) return "<bad>";
        value = (value << 6) | static_cast<int>(pos);
        bits += 6;
        // A byte is emitted as soon as eight bits are there, and the rest wait for the next
        // character. For "TW" the values are 19 and 22: value becomes 19 * 64 + 22 = 1238 with 12
        // bits, and 1238 >> 4 = 77, which is 'M', with 4 bits left. Bits already emitted stay in
        // value, and the mask cuts them off.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// Keeps the notifications in order as pairs of new amount, then old amount.
struct MoneySpy : IMoneyListener {
    std::vector<std::pair<int, int>> calls;
    void OnMoneyChange(int n, int o) override { calls.emplace_back(n, o); }
};

class ProfileTest : public testing_support::GameFixture {
protected:
    ProfileTest() { LoadEmptyScene(); }
    // Init must come before the frame, since Start uses the name and default profile given there.
    // The manager belongs to its game object, so a test ends its life by destroying that object.
    DataManager* StartProfile(std::shared_ptr<DefaultProfile> def = std::make_shared<DefaultProfile>()) {
        auto* dm = GameObject::Create("profile")->AddComponent<DataManager>();
        dm->Init("MainProfile", false, std::move(def), "EN");
        Frames(1);  // Start loads or creates the profile
        return dm;
    }
    std::filesystem::path File() const { return engine::Application::PersistentDataPath() / "MainProfile.json"; }
    // The file must exist and be complete, because the read result is dereferenced unchecked.
    // After a deferred save, call FlushWrites first.
    std::string FileJson() const { return IndependentBase64Decode(*engine::ReadWholeFile(File())); }
};

TEST_F(ProfileTest, FirstRunWritesTheDefaultAsBase64OfCompactJsonInFieldOrder) {
    auto def = std::make_shared<DefaultProfile>();
    // An amount other than the usual 0 proves that the file was made from the given default.
    def->profileData.PlayerData.Money = 250;
    DataManager* dm = StartProfile(def);
    EXPECT_EQ(Settings().GetInt("FirstSession"), 1);
    const std::string text = *engine::ReadWholeFile(File());
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos);
    // Base64 text with its padding has a length divisible by four.
    EXPECT_EQ(text.size() % 4, 0u);
    const std::string json = IndependentBase64Decode(text);
    EXPECT_EQ(json.find(' '), std::string::npos);  // compact
    // The ordered variant keeps the keys as they stand in the file. Plain nlohmann::json sorts
    // them by name, which would hide a wrong field order.
    const auto parsed = nlohmann::ordered_json::parse(json);
    std::vector<std::string> rootKeys, playerKeys, carKeys;
    for (const auto& [k, v] : parsed.items()) rootKeys.push_back(k);
    for (const auto& [k, v] : parsed["PlayerData"].items()) playerKeys.push_back(k);
    for (const auto& [k, v] : parsed["PlayerData"]["CarData"][0].items()) carKeys.push_back(k);
    EXPECT_EQ(rootKeys, (std::vector<std::string>{"Version", "SoundValue", "MusicValue", "PlayerData", "TypeLanguage"}));
    EXPECT_EQ(playerKeys, (std::vector<std::string>{"adsDisabled", "Money", "CompletedLevel", "UnlockLocation",
                                                    "CarData", "CommonColors", "SelectCar", "DailyQuestInfoObject",
                                                    "GetAchievement", "Experience", "IndexControl"}));
    EXPECT_EQ(carKeys, (std::vector<std::string>{"_typeCar", "_typeColor", "UnlockColor", "Fuel"}));
    EXPECT_EQ(parsed["PlayerData"]["Money"], 250);
    EXPECT_EQ(parsed["PlayerData"]["UnlockLocation"], nlohmann::json::array({1}));
    EXPECT_TRUE(parsed["PlayerData"]["DailyQuestInfoObject"]["_dailyQuestInfos"].is_array());
    // What is in memory is what the file holds.
    EXPECT_EQ(ProfileFromJson(nlohmann::json::parse(json)), dm->GetCurrentData());
}

TEST_F(ProfileTest, ChangesWithinOneSecondAreWrittenOnce) {
    DataManager* dm = StartProfile();
    const int before = dm->WriteCount();
    // Ten changes five frames apart take 50 frames, less than a second at 60 frames per second, so
    // nothing may be written yet.
    for (int i = 0; i < 10; ++i) {
        dm->AddMoney(10);
        Frames(5);
    }
    EXPECT_EQ(dm->WriteCount(), before);
    // Brings the total to 65 frames. The delay runs from the first change: if each change
    // restarted it, the last one at frame 45 would push the write to frame 105 and this check
    // would fail.
    Frames(15);  // one second of game time after the first change
    EXPECT_EQ(dm->WriteCount(), before + 1);
    EXPECT_FALSE(dm->IsDirty());
    dm->FlushWrites();  // the write itself runs off the frame
    EXPECT_EQ(nlohmann::json::parse(FileJson())["PlayerData"]["Money"], 100);
    // Two more seconds without a change must not cause another write.
    Frames(120);
    EXPECT_EQ(dm->WriteCount(), before + 1);
    EXPECT_EQ(LogCount("ADD MONEY"), 10);
}

TEST_F(ProfileTest, ImmediateSaveKeepsThePendingDeferredSave) {
    DataManager* dm = StartProfile();
    const int before = dm->WriteCount();
    dm->AddMoney(5);
    dm->SetSoundValue(0.5f, true);  // written at once
    EXPECT_EQ(dm->WriteCount(), before + 1);
    // The immediate save does not cancel the timer started by AddMoney, so the profile stays dirty
    // and a second write follows once the second has passed.
    EXPECT_TRUE(dm->IsDirty());
    Frames(61);
    EXPECT_EQ(dm->WriteCount(), before + 2);
}

TEST_F(ProfileTest, CorruptFileIsKeptAsideAndAFreshProfileStarts) {
    std::filesystem::create_directories(File().parent_path());
    // The two texts fail at different steps: the first is not base64 at all, the second decodes
    // well but holds JSON that breaks off after a key.
    for (const std::string& bad : {std::string("%%% not base64 %%%"), Base64Encode("{\"Version\": ")}) {
        std::ofstream(File(), std::ios::trunc) << bad;
        // A new capture in each round keeps the count at one, as the message from the round before
        // is not included.
        engine::ScopedLogCapture capture;
        DataManager* dm = StartProfile();
        EXPECT_EQ(capture.CountContaining("could not be loaded"), 1);
        EXPECT_EQ(dm->Money(), 0);
        int kept = 0;
        for (const auto& e : std::filesystem::directory_iterator(File().parent_path())) {
            // Comparing the content as well as the name matters in the second round, when the copy
            // kept by the first round lies in the same folder.
            if (e.path().filename().string().starts_with("MainProfile.json.corrupt-") &&
                *engine::ReadWholeFile(e.path()) == bad) {
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1);
        EXPECT_TRUE(DecodeProfile(*engine::ReadWholeFile(File()), nullptr).has_value());
        // The old manager has to be gone before the next round puts its broken file in place and
        // starts another one.
        Destroy(&dm->GetGameObject());
        Frames(1);
    }
}

TEST_F(ProfileTest, ReadingTakesPresentFieldsListsWholeAndSkipsWhatIsWrong) {
    // Mixes an empty list, a list with one unknown value, a field of the wrong type and two keys
    // the profile does not have.
    const std::string json = R"({"PlayerData":{"Money":42,"CarData":[],"UnlockLocation":[2,9],
        "Experience":"lots","Unknown":1},"Extra":true})";
    std::vector<std::string> problems;
    const GameData d = ProfileFromJson(nlohmann::json::parse(json), &problems);
    EXPECT_EQ(d.PlayerData.Money, 42);
    EXPECT_TRUE(d.PlayerData.CarData.empty());  // an empty list stays empty
    // Only the unknown 9 is dropped from the list; the 2 beside it is kept.
    EXPECT_EQ(d.PlayerData.UnlockLocation, std::vector<TypeLocationEnum>{TypeLocationEnum::Location2});
    EXPECT_EQ(d.PlayerData.Experience, 0);
    EXPECT_EQ(d.MusicValue, 1.0f);
    // The unknown keys are ignored without being reported, otherwise there would be four problems.
    EXPECT_EQ(problems.size(), 2u);  // the unknown location and the text experience
}

TEST_F(ProfileTest, MoneyRules) {
    DataManager* dm = StartProfile();
    MoneySpy spy;
    dm->AddMoneyListener(&spy);
    // Adding the same listener twice must not double its calls: two real changes below give
    // exactly two entries.
    dm->AddMoneyListener(&spy);
    dm->AddMoney(100);
    // Spending nothing succeeds without a notification, and 101 out of 100 is refused without one.
    // Only the 40 changes the amount, from 100 to 60.
    EXPECT_TRUE(dm->SpendMoney(0));
    EXPECT_FALSE(dm->SpendMoney(101));
    EXPECT_TRUE(dm->SpendMoney(40));
    EXPECT_EQ(spy.calls, (std::vector<std::pair<int, int>>{{100, 0}, {60, 100}}));
    // Leaves room for 999 more. Adding 1000 would pass the largest int by one, so the whole amount
    // is refused and listeners hear nothing.
    dm->SetMoney(2147483647 - 999);
    spy.calls.clear();
    dm->AddMoney(1000);
    EXPECT_EQ(dm->Money(), 2147483647 - 999);
    EXPECT_TRUE(spy.calls.empty());
    dm->RemoveMoneyListener(&spy);
    // Removing a listener that is no longer registered does no harm.
    dm->RemoveMoneyListener(&spy);
    dm->SetMoney(1);
    EXPECT_TRUE(spy.calls.empty());
}

TEST_F(ProfileTest, MissionProgressPerLocation) {
    DataManager* dm = StartProfile();
    // Mission numbers start at 0, so finishing mission 0 gives a count of 1. Finishing it again
    // adds nothing, and finishing mission 3 lifts the count to 4 although 1 and 2 were never
    // reported.
    dm->CompletedMission(TypeLocationEnum::Location2, 0, true);
    EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location2), 1);
    dm->CompletedMission(TypeLocationEnum::Location2, 0, true);
    EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location2), 1);
    dm->CompletedMission(TypeLocationEnum::Location2, 3, true);
    EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location2), 4);
    EXPECT_EQ(dm->GetCountFinish(TypeLocationEnum::Location3), 0);  // appends a record
    EXPECT_EQ(dm->PlayerData().CompletedLevel.size(), 2u);
    EXPECT_EQ(dm->GetCountCompletedMission(), 4);
}

TEST_F(ProfileTest, CarsColoursAndDirtyMarks) {
    DataManager* dm = StartProfile();
    // Lets any save left from the start run out, so the dirty checks below see only the changes
    // made here.
    Frames(70);
    ASSERT_FALSE(dm->IsDirty());
    dm->UnlockColor(TypeColorEnum::Color1, true);  // already unlocked for the default car
    EXPECT_FALSE(dm->IsDirty());
    dm->UnlockCar(TypeCarEnum::Car3, TypeColorEnum::Color4, true);
    EXPECT_TRUE(dm->IsUnlockCar(TypeCarEnum::Car3));
    EXPECT_EQ(LogCount("UNLOCK CAR: Car3"), 1);
    dm->SetCurrentCar(TypeCarEnum::Car3, true);
    EXPECT_TRUE(dm->IsUnlockColor(TypeColorEnum::Color4));
    EXPECT_FALSE(dm->IsUnlockColor(TypeColorEnum::Color10));
    // A common colour counts as unlocked for the current car even though the car's own list lacks
    // it.
    dm->UnlockCommonColor(TypeColorEnum::Color10);
    EXPECT_TRUE(dm->IsUnlockColor(TypeColorEnum::Color10));
    ASSERT_NE(dm->GetCarData(TypeCarEnum::Car3), nullptr);
    dm->SetFuel(0.25f, true);
    // Adding a car may move the records in memory, so CarData() must still lead to Car3 and its
    // fuel of 0.25 afterwards.
    dm->UnlockCar(TypeCarEnum::Car5, TypeColorEnum::Color2, true);  // the looked-up car survives list growth
    EXPECT_EQ(dm->CarData()->Fuel, 0.25f);
    EXPECT_EQ(dm->GetCarData(TypeCarEnum::Car9), nullptr);
    // GetCarData also sets what CarData() returns: the failed look-up for Car9 leaves it null,
    // although Car3 is still the selected car.
    EXPECT_EQ(dm->CarData(), nullptr);
}

TEST_F(ProfileTest, QuestsAndAchievementsSurviveARestart) {
    DataManager* dm = StartProfile();
    DailyQuestInfoObject quests;
    quests._dailyQuestInfos.push_back({DailyQuestType::LevelUp, 1, 3, false, false});
    dm->SetInfoQuest(quests);
    dm->AddGetAchievement(AchievementNames::BuyCar, true);
    // Takes the deferred save past its one second before the manager is destroyed.
    Frames(61);
    Destroy(&dm->GetGameObject());
    Frames(1);
    DataManager* again = StartProfile();
    EXPECT_EQ(again->PlayerData().DailyQuestInfoObject, quests);
    EXPECT_TRUE(again->IsGetAchievement(AchievementNames::BuyCar));
}

TEST_F(ProfileTest, ClearFlagIsHonouredOnlyInDevelopmentBuilds) {
    // Both rounds save 77 first and then start a second manager with the clear flag set. Only the
    // development build may come up with 0.
    for (const bool development : {false, true}) {
        engine::Application::SetDevelopmentBuild(development);
        {
            DataManager* dm = StartProfile();
            dm->AddMoney(77);
            dm->Save();
            Destroy(&dm->GetGameObject());
            Frames(1);
        }
        // An unrelated key shows that clearing wipes the settings too, not just the profile file.
        Settings().SetInt("SomeKey", 3);
        auto* dm = GameObject::Create("profile")->AddComponent<DataManager>();
        dm->Init("MainProfile", true, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);
        EXPECT_EQ(dm->Money(), development ? 0 : 77) << development;
        EXPECT_EQ(Settings().HasKey("SomeKey"), !development) << development;
        // Holds in both builds: the value is either left alone or, after clearing, written again
        // by what is then a first run.
        EXPECT_EQ(Settings().GetInt("FirstSession"), 1);
        Destroy(&dm->GetGameObject());
        Frames(1);
        // Without this the second round would begin with the profile of the first instead of a new
        // one.
        std::filesystem::remove(File());
    }
}

TEST_F(ProfileTest, InitTakesTheLanguageIntoTheDefaultRecord) {
    auto def = std::make_shared<DefaultProfile>();
    auto* dm = GameObject::Create("profile")->AddComponent<DataManager>();
    // With no saved file the profile is built from the default record, so the code "RU" has to
    // arrive there as the matching enum value.
    dm->Init("MainProfile", false, def, "RU");
    Frames(1);
    EXPECT_EQ(dm->GetCurrentData().TypeLanguage, TypeLanguageEnum::Russian);
}

}  // namespace
