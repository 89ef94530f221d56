// Loading the text table and the profile, and saving the profile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "game/core/DataManager.h"
#include "game/core/ProfileCodec.h"
#include "game/localization/DTextSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"

namespace {

// Creating directories that already exist is not an error, so each caller can simply ask for the
// path; files from an earlier run stay in place and are overwritten by the benchmarks.
std::filesystem::path BenchDir() {
    auto p = std::filesystem::temp_directory_path() / "zarvic-bench";
    std::filesystem::create_directories(p);
    return p;
}

struct Scene {
    // Declared before eng, so the store is built first and destroyed after the engine. SetCurrent
    // is given its address, not a copy.
    engine::SettingsStore settings{BenchDir() / "settings.json"};
    engine::Engine eng;
    Scene() {
        engine::SettingsStore::SetCurrent(&settings);
        engine::Log::SetConsoleEnabled(false);
        eng.Scenes().RegisterScene("Bench", nullptr);
        eng.Scenes().LoadScene("Bench");
        eng.Scenes().ProcessLoads();
    }
};

game::GameData FullProfile() {
    game::GameData d;
    auto& p = d.PlayerData;
    p.Money = 123456;
    p.Experience = 98765;
    // Emptied first, so that the list holds exactly one entry for each of the kCarCount cars,
    // whatever a fresh GameData starts with. Every car then gets the full set of colours.
    p.CarData.clear();
    for (int c = 0; c < game::kCarCount; ++c) {
        std::vector<game::TypeColorEnum> colors;
        for (int k = 0; k < game::kColorCount; ++k) colors.push_back(static_cast<game::TypeColorEnum>(k));
        p.CarData.emplace_back(static_cast<game::TypeCarEnum>(c), game::TypeColorEnum::Color3, colors, 0.37f);
    }
    // Locations count from 1, unlike the cars and colours above. All of them are marked completed,
    // but the first is left out of UnlockLocation: with three locations the lists would hold 1, 2,
    // 3 and 2, 3.
    for (int l = 1; l <= game::kLocationCount; ++l) {
        p.CompletedLevel.push_back({static_cast<game::TypeLocationEnum>(l), 5});
        if (l > 1) p.UnlockLocation.push_back(static_cast<game::TypeLocationEnum>(l));
    }
    p.CommonColors = {game::TypeColorEnum::Color10, game::TypeColorEnum::Color11};
    for (int q = 0; q < 5; ++q) p.DailyQuestInfoObject._dailyQuestInfos.push_back({static_cast<game::DailyQuestType>(q), 1, 3, false, false});
    for (int a = 0; a < game::kAchievementCount; ++a) p.GetAchievement.push_back(static_cast<game::AchievementNames>(a));
    return d;
}

void LoadTextTable500(benchmark::State& state) {
    Scene scene;
    const auto dir = BenchDir() / "texts";
    std::filesystem::create_directories(dir);
    {
        // The enclosing braces end the stream's life before the table is read; its destructor
        // flushes and closes the file, so Init does not meet a half-written one.
        std::ofstream out(dir / "Table500.xml");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
        for (int i = 0; i < 500; ++i) {
            // Each entry carries an escaped ampersand, a {0} placeholder and Cyrillic text, so the
            // parser has entities and multi-byte characters to handle as well as plain ASCII.
            out << "  <key_" << i << " EN=\"English text number " << i << " with {0} &amp; more\" RU=\"Русский текст номер "
                << i << " с {0}\"/>\n";
        }
        out << "</Localization>\n";
    }
    engine::Resources::SetDataRoot(dir);
    auto* source = engine::GameObject::Create("t")->AddComponent<game::DTextSource>();
    source->resource = "Table500";
    for (auto _ : state) {
        source->Init(true);
        benchmark::DoNotOptimize(source->KeysTotal());
    }
}
BENCHMARK(LoadTextTable500)->Unit(benchmark::kMicrosecond);

void LoadFullProfile(benchmark::State& state) {
    Scene scene;
    engine::Application::SetPersistentDataPath(BenchDir() / "profile");
    auto* dm = engine::GameObject::Create("p")->AddComponent<game::DataManager>();
    dm->Init("MainProfile", false, std::make_shared<game::DefaultProfile>(), "EN");
    // Written after Init, so the full profile replaces whatever Init may have left at that path,
    // and the loop loads a profile of full size.
    engine::WriteFileAtomic(dm->ProfilePath(), game::EncodeProfile(FullProfile()));
    for (auto _ : state) {
        dm->Load();
        benchmark::DoNotOptimize(dm->Money());
    }
}
BENCHMARK(LoadFullProfile)->Unit(benchmark::kMicrosecond);

void SaveFullProfile(benchmark::State& state) {
    Scene scene;
    engine::Application::SetPersistentDataPath(BenchDir() / "profile");
    auto* dm = engine::GameObject::Create("p")->AddComponent<game::DataManager>();
    dm->Init("MainProfile", false, std::make_shared<game::DefaultProfile>(), "EN");
    engine::WriteFileAtomic(dm->ProfilePath(), game::EncodeProfile(FullProfile()));
    // Brings the full profile into memory before the loop; without it Save would write the data
    // left by Init.
    dm->Load();
    for (auto _ : state) dm->Save();
}
BENCHMARK(SaveFullProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
