// Frame cost of the engine core: many updating components, many waiting routines.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

class Ticker : public engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Adds no Update of its own, so the routines it hosts are the load being measured.
class Waiter : public engine::Component {};

// Loops forever, suspending before each increment. The coroutine keeps the reference, not a copy,
// so the counter must outlive every resumption.
engine::Routine WaitForever(int& counter) {
    for (;;) {
        co_await engine::NextFrame{};
        ++counter;
    }
}

void FrameWithUpdatingComponents(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine eng;
    eng.Scenes().RegisterScene("Bench", nullptr);
    eng.Scenes().LoadScene("Bench");
    eng.Scenes().ProcessLoads();
    const int n = static_cast<int>(state.range(0));
    // One object per Ticker: an argument of 10000 makes 10000 objects, not one object with 10000
    // components.
    for (int i = 0; i < n; ++i) engine::GameObject::Create("t")->AddComponent<Ticker>();
    // An untimed frame first, so that work done only in the first frame stays out of the figure.
    eng.Frame();
    for (auto _ : state) eng.Frame();
    state.counters["components"] = n;
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FrameResumingRoutines(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine eng;
    eng.Scenes().RegisterScene("Bench", nullptr);
    eng.Scenes().LoadScene("Bench");
    eng.Scenes().ProcessLoads();
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    auto* host = engine::GameObject::Create("host")->AddComponent<Waiter>();
    // All routines share one host and one counter; a frame that resumes all 10000 adds 10000.
    for (int i = 0; i < n; ++i) host->StartRoutine(WaitForever(counter));
    eng.Frame();
    for (auto _ : state) eng.Frame();
    state.counters["routines"] = n;
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(FrameResumingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
