#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Swallows the trace.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

std::vector<kelvan::scenario::Step> FirstLaunch() {
    std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/first_launch.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    return std::get<std::vector<kelvan::scenario::Step>>(
        kelvan::scenario::ParseScenario(text.str()));
}

kelvan::AppOptions FreshOptions(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    kelvan::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    return options;
}

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-app";

// A first launch to the main menu, about 35 s of app time, all of it.
void BM_FirstLaunchScenarioToTheMainMenu(benchmark::State& state) {
    const auto steps = FirstLaunch();
    NullBuffer sink;
    std::ostream trace(&sink);
    for (auto _ : state) {
        kelvan::AppSession session(FreshOptions(kDir), trace);
        if (session.Run(steps) != 0) state.SkipWithError("the scenario failed");
    }
}
BENCHMARK(BM_FirstLaunchScenarioToTheMainMenu)->Unit(benchmark::kMillisecond);

// Making the whole app and running its first frame.
void BM_ColdStartToTheFirstFrame(benchmark::State& state) {
    NullBuffer sink;
    std::ostream trace(&sink);
    for (auto _ : state) {
        kelvan::AppSession session(FreshOptions(kDir), trace);
        session.engine().StepFrames(1);
    }
}
BENCHMARK(BM_ColdStartToTheFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of the main menu with the pairing popups alive and the link up.
void BM_MainMenuFrameWithTheLinkUp(benchmark::State& state) {
    NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppSession session(FreshOptions(kDir), trace);
    if (session.Run(FirstLaunch()) != 0) state.SkipWithError("the scenario failed");
    for (auto _ : state)
        session.engine().Frame(1.0 / 60);
}
BENCHMARK(BM_MainMenuFrameWithTheLinkUp)->Unit(benchmark::kMicrosecond);

}  // namespace
