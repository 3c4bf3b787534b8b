#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "games/FindTheBallController.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Drops the trace: the benchmarks time the app, not the writing of its trace.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

std::string ScenarioText(const std::string& name) {
    std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of the scenario up to and including the first that holds the marker.
std::vector<kelvan::scenario::Step> StepsUpTo(const std::string& name, const std::string& marker,
                                              const std::string& more = {}) {
    std::istringstream all(ScenarioText(name));
    std::string text;
    for (std::string line; std::getline(all, line);) {
        text += line + "\n";
        if (line.find(marker) != std::string::npos) break;
    }
    text += more;
    return std::get<std::vector<kelvan::scenario::Step>>(kelvan::scenario::ParseScenario(text));
}

kelvan::AppOptions FreshOptions(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    kelvan::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    return options;
}

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-ball-games";

// One headless frame of the whole app in Find the Ball while the toy sweeps the room for a ball
// it cannot see (the goal: under 50 µs).
void BM_FindTheBallFrameDuringTheSearch(benchmark::State& state) {
    NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppSession session(FreshOptions(kDir), trace);
    if (session.Run(StepsUpTo("find_the_ball_not_found.jsonl", "OnStartButtonPressed",
                              "{\"wait\": 1}\n")) != 0) {
        state.SkipWithError("could not start the search");
        return;
    }
    engine::Engine& engine = session.engine();
    auto* game = engine.FindObjectOfType<kelvan::FindTheBallController>();
    if (!game || !game->isSearchingForBall) {
        state.SkipWithError("no search running");
        return;
    }
    for (auto _ : state) {
        // The clock never runs out, so every frame is one of the search.
        game->secondsToPlay = kelvan::FindTheBallController::MAX_SEC_TO_PLAY;
        engine.StepFrames(1);
    }
}
BENCHMARK(BM_FindTheBallFrameDuringTheSearch)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A whole 2-minute Find the Ball game in the scenario runner, from the start button to the lost
// result (the goal: under 1 s of wall time).
void BM_FindTheBallWholeGame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        NullBuffer sink;
        std::ostream trace(&sink);
        kelvan::AppSession session(FreshOptions(kDir), trace);
        if (session.Run(StepsUpTo("find_the_ball_not_found.jsonl", "\"at\": [1.0, 2.93]",
                                  "{\"wait\": 1}\n")) != 0) {
            state.SkipWithError("could not place the ball");
            return;
        }
        state.ResumeTiming();
        const int status = session.Run(
            std::get<std::vector<kelvan::scenario::Step>>(kelvan::scenario::ParseScenario(
                "{\"click\": \"OnStartButtonPressed\"}\n"
                "{\"until\": \"shown\", \"object\": \"NotFound\", \"timeout\": 125}\n")));
        if (status != 0) {
            state.SkipWithError("the game did not end in a loss");
            return;
        }
    }
}
BENCHMARK(BM_FindTheBallWholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
