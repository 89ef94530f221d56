// Cost of the sound manager's hot paths: mixing a busy scene into one device buffer, and
// synthesizing the clips the game makes at start-up and on first use.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipRecipes.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"

namespace {

// 32 voices as a race might have them: music, an engine hum at an odd pitch, and one-shots
// of every kind, so both the interpolating and the looping paths are exercised.
void BM_Mix32VoicesInto1024Frames(benchmark::State& state) {
    audio::Mixer mixer;
    const auto names = audio::ClipLibrary::Names();
    mixer.Play({.clip = audio::ClipLibrary::Get(audio::clips::kDriveMusic1), .channel = audio::Channel::Music,
                .loop = true});
    for (int i = 1; i < 32; ++i) {
        const auto clip = audio::ClipLibrary::Get(names[static_cast<std::size_t>(i) % 12]);
        mixer.Play({.clip = clip, .volume = 0.5f, .pitch = 0.8f + 0.05f * static_cast<float>(i % 9), .loop = true});
    }
    std::vector<float> buffer(1024 * audio::Mixer::kOutputChannels);
    for (auto _ : state) {
        mixer.Render(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix32VoicesInto1024Frames);

// The menu theme is made when the menu first starts, so it counts toward start-up.
void BM_SynthesizeMenuTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(audio::recipes::MenuTheme());
}
BENCHMARK(BM_SynthesizeMenuTheme)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAllEffects(benchmark::State& state) {
    using Maker = std::vector<float> (*)();
    const Maker makers[] = {
        &audio::recipes::Click,      &audio::recipes::Buy,         &audio::recipes::Coin,
        &audio::recipes::CountdownBeep, &audio::recipes::Go,       &audio::recipes::FuelGlug,
        &audio::recipes::NitroWhoosh, &audio::recipes::CrashThud,  &audio::recipes::WinJingle,
        &audio::recipes::FailSting,  &audio::recipes::RankUpFanfare, &audio::recipes::EngineHum,
    };
    for (auto _ : state)
        for (const Maker make : makers) benchmark::DoNotOptimize(make());
}
BENCHMARK(BM_SynthesizeAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
