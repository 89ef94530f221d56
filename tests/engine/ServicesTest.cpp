// Settings store, files, application facts and the log.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Parallel.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ServicesTest : public testing_support::EngineFixture {};

TEST_F(ServicesTest, SettingsRoundTripByTypeAndSurviveARestart) {
    // The inner block ends the first store's life, so the second can know the values only from the
    // file.
    const auto file = Dir() / "cfg" / "settings.json";
    {
        SettingsStore s(file);
        s.SetInt("FirstSession", 1);
        s.SetFloat("volume", 0.25f);
        s.SetString("name", "Ира");
        EXPECT_EQ(s.GetFloat("FirstSession", -1.0f), -1.0f);  // typed: an int is not a float
        EXPECT_EQ(s.GetInt("missing", 7), 7);
        EXPECT_TRUE(s.Save());
        EXPECT_TRUE(s.Save());
        // Save returns true without writing when nothing has changed, so two saves count as one
        // write.
        EXPECT_EQ(s.WriteCount(), 1);  // nothing changed for the second save
    }
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("FirstSession"), 1);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
    EXPECT_EQ(again.GetString("name"), "Ира");
    again.DeleteKey("name");
    EXPECT_FALSE(again.HasKey("name"));
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("FirstSession"));
}

TEST_F(ServicesTest, CorruptSettingsFileIsKeptAsideAndDefaultsUsed) {
    const auto file = Dir() / "settings.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the store opens it.
    std::ofstream(file) << "{ not json";
    SettingsStore s(file);
    EXPECT_FALSE(s.HasKey("anything"));
    EXPECT_EQ(LogContaining(file.string()), 1);
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(Dir().Path())) {
        // The unreadable file is renamed with a suffix and not overwritten, so its exact text can
        // still be recovered.
        if (e.path().filename().string().starts_with("settings.json.corrupt-")) {
            ++kept;
            EXPECT_EQ(*ReadWholeFile(e.path()), "{ not json");
        }
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(ServicesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles) {
    const auto file = Dir() / "deep" / "file.txt";
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    ASSERT_TRUE(WriteFileAtomic(file, "second"));
    EXPECT_EQ(*ReadWholeFile(file), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
    // Counts everything in the folder, so a leftover temporary file from either write would make
    // it 2.
    EXPECT_EQ(entries, 1);
    std::string error;
    // Folders cannot be created under /proc on Linux, whatever the user's rights, which makes this
    // a dependable failure.
    EXPECT_FALSE(WriteFileAtomic("/proc/zarvic-cannot/x", "y", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ServicesTest, BackgroundWritesLandInOrderWithTheNewestContentAndReportFailures) {
    const auto file = Dir() / "saves" / "profile.json";
    {
        BackgroundWriter writer;
        // Writes are queued and may not have landed when the call returns. Flush waits for them,
        // after which the file must hold the last of the 50, version 49.
        for (int i = 0; i < 50; ++i) writer.Write(file, "version " + std::to_string(i));
        writer.Write("/proc/zarvic-cannot/x", "y");
        writer.Flush();
        EXPECT_EQ(*ReadWholeFile(file), "version 49");
        const auto errors = writer.TakeErrors();
        // A failed write shows up here and not at the call to Write. Taking the errors also
        // empties the list, so the next call returns none.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("/proc/zarvic-cannot"), std::string::npos);
        EXPECT_TRUE(writer.TakeErrors().empty());
        writer.Write(file, "last");
    }  // the destructor waits for what was handed over
    EXPECT_EQ(*ReadWholeFile(file), "last");
}

TEST_F(ServicesTest, SystemLanguageFromLocale) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Encoding and @ suffixes do not affect the result, and a country is not required. Chinese is
    // the case where the country decides, between simplified and traditional. C and POSIX name no
    // language.
    const Case cases[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},    {"en_US.UTF-8", SystemLanguage::English},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},   {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"de_DE@euro", SystemLanguage::German},
        {"pt_BR", SystemLanguage::Portuguese},       {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},          {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.expected) << c.locale;
}

TEST_F(ServicesTest, OpenUrlOnlyTakesWebAndMailLinks) {
    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.org/privacy");
    // Covers other schemes, text that is no link, and a web link broken by a newline. A refused
    // link must also leave the last opened one as it was.
    for (const char* bad : {"file:///etc/passwd", "; rm -rf ~", "javascript:alert(1)", "https://a\nb"}) {
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    }
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.org/privacy");
}

TEST_F(ServicesTest, LogSwitchSilencesEverySink) {
    Log::Info("before");
    Log::SetEnabled(false);
    Log::Error("hidden");
    // The switch is global, so it has to go back on for the last message and for later tests. What
    // was logged meanwhile is dropped, not held back.
    Log::SetEnabled(true);
    Log::Warning("after");
    EXPECT_EQ(LogCount("before"), 1);
    EXPECT_EQ(LogCount("hidden"), 0);
    EXPECT_EQ(LogCount("after"), 1);
}

// Colour tags become colours on a terminal and are left out of files and pipes.
TEST(LogConsole, ColourTagsOnlyReachATerminalAsColours) {
    struct Case {
        const char* message;
        bool terminal;
        const char* shown;
    };
    // On a terminal #00FF00 becomes the 24-bit colour sequence for 0;255;0, and the closing tag
    // becomes a reset. Hex digits may be in either case. The unclosed tag with a colour name is
    // passed through unchanged.
    const Case cases[] = {
        {"<color=#00FF00>Finish Success</color>", false, "Finish Success"},
        {"<color=#00FF00>Finish Success</color>", true, "\x1b[38;2;0;255;0mFinish Success\x1b[0m"},
        {"S=<color=#FFEB04>0</color> of <color=#ff0000>3</color>", false, "S=0 of 3"},
        {"plain <color=red> text", false, "plain <color=red> text"},
        {"", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::ForConsole(c.message, c.terminal), c.shown) << c.message;
}

TEST_F(ServicesTest, BrokenConfigRecordIsReportedWithItsFile) {
    Resources::SetDataRoot(Dir().Path());
    std::filesystem::create_directories(Dir() / "config");
    std::ofstream(Dir() / "config" / "Broken.json") << "[1, 2";
    EXPECT_FALSE(Resources::LoadConfig("Broken"));
    EXPECT_EQ(LogContaining("Broken.json"), 1);
    // A record that does not exist also fails to load but logs nothing, so callers can treat it as
    // optional.
    EXPECT_FALSE(Resources::LoadConfig("Absent"));
    EXPECT_EQ(LogContaining("Absent"), 0);
    // The data root is shared by the whole process, so later tests need it put back. The checks
    // above use EXPECT, which lets the test reach this line even when one fails.
    Resources::SetDataRoot(ZARVIC_SOURCE_DATA_DIR);
}

TEST(Parallel, EveryIndexRunsOnceAndAFailureReachesTheCaller) {
    for (const unsigned threads : {1u, 3u, 0u}) {
        // Atomic counters, because the pieces may run on different threads. They start at 0, so
        // exactly 1 means that no index was skipped or repeated.
        std::vector<std::atomic<int>> runs(1000);
        ParallelFor(runs.size(), [&](std::size_t i) { ++runs[i]; }, threads);
        for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "index " << i << ", threads " << threads;
    }
    std::atomic<int> done{0};
    EXPECT_THROW(ParallelFor(
                     50,
                     [&](std::size_t i) {
                         // Throws before counting, so piece 7 is the one missing from done: 50 - 1
                         // = 49. The exception reaches the caller only after the other pieces have
                         // run.
                         if (i == 7) throw std::runtime_error("bad piece");
                         ++done;
                     },
                     4),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 49);  // the others still ran
    // An empty range must return without calling the function at all.
    ParallelFor(0, [](std::size_t) { FAIL(); });
}

}  // namespace
