#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "BenchApp.h"
#include "main/wiring/AppSession.h"

namespace {

namespace fs = std::filesystem;

using kelvan::bench::FreshHeadlessOptions;
using kelvan::bench::NullBuffer;

std::vector<kelvan::scenario::Step> FirstLaunch() {
    return kelvan::bench::Steps(kelvan::bench::ScenarioText("first_launch.jsonl"));
}

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-app";

// A first launch to the main menu, about 35 s of app time, all of it.
void BM_FirstLaunchScenarioToTheMainMenu(benchmark::State& state) {
    const auto steps = FirstLaunch();
    NullBuffer sink;
    std::ostream trace(&sink);
    for (auto _ : state) {
        kelvan::AppSession session(FreshHeadlessOptions(kDir), trace);
        if (session.Run(steps) != 0) state.SkipWithError("the scenario failed");
    }
}
BENCHMARK(BM_FirstLaunchScenarioToTheMainMenu)->Unit(benchmark::kMillisecond);

// Making the whole app and running its first frame.
void BM_ColdStartToTheFirstFrame(benchmark::State& state) {
    NullBuffer sink;
    std::ostream trace(&sink);
    for (auto _ : state) {
        kelvan::AppSession session(FreshHeadlessOptions(kDir), trace);
        session.engine().StepFrames(1);
    }
}
BENCHMARK(BM_ColdStartToTheFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of the main menu with the pairing popups alive and the link up.
void BM_MainMenuFrameWithTheLinkUp(benchmark::State& state) {
    NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppSession session(FreshHeadlessOptions(kDir), trace);
    if (session.Run(FirstLaunch()) != 0) state.SkipWithError("the scenario failed");
    for (auto _ : state)
        session.engine().Frame(1.0 / 60);
}
BENCHMARK(BM_MainMenuFrameWithTheLinkUp)->Unit(benchmark::kMicrosecond);

}  // namespace
