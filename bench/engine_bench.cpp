#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

// A component with a little per-frame work, like a typical controller.
class Spinner : public engine::Component {
  public:
    float angle = 0;

  protected:
    void Update(float deltaTime) override { angle += 90.0f * deltaTime; }
};

// A component whose routine waits a frame, then a short time, forever.
class Pulser : public engine::Component {
  public:
    int beats = 0;
    engine::Routine Pulse() {
        for (;;) {
            co_await engine::NextFrame{};
            ++beats;
            co_await engine::Seconds{0.05f};
        }
    }

  protected:
    void Start() override { StartRoutine("Pulse", Pulse()); }
};

// One headless frame of a scene with 1,000 objects (in small trees) and 100 running routines.
void BM_HeadlessFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 100; ++i) {
        auto& root = engine.CreateObject("Root" + std::to_string(i));
        root.AddComponent<Pulser>();
        for (int j = 0; j < 9; ++j)
            engine.CreateObject("Child", &root).AddComponent<Spinner>();
    }
    engine.StepFrames(2);
    for (auto _ : state)
        engine.Frame(1.0 / 60);
    state.counters["routines"] = static_cast<double>(engine.routines().RunningCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// Starting and finishing one short routine.
void BM_RoutineStartAndFinish(benchmark::State& state) {
    engine::Engine engine;
    auto& pulser = engine.CreateObject("P").AddComponent<Pulser>();
    auto once = []() -> engine::Routine { co_return; };
    for (auto _ : state)
        benchmark::DoNotOptimize(pulser.StartRoutine(once()));
}
BENCHMARK(BM_RoutineStartAndFinish);

}  // namespace
