// 1,000 running tweens advanced once per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/tween/TweenManager.h"

namespace {

void ThousandTweens(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    tween::TweenManager tweens;
    std::vector<float> values(1000, 0.0f);
    // A duration of 1e6 s means 60 million updates, so no tween finishes during an ordinary run.
    // The tweens keep addresses into values, so the vector must not be resized.
    for (float& v : values) tweens.To(&v, 1.0f, 1e6f).SetEase(tween::Ease::InOutSine);
    for (auto _ : state) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(ThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
