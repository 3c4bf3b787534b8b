#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "games/FindTheBallController.h"
#include "main/wiring/AppSession.h"

namespace {

namespace fs = std::filesystem;

using kelvan::bench::FreshHeadlessOptions;
using kelvan::bench::NullBuffer;
using kelvan::bench::StepsUpTo;

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-ball-games";

// One headless frame of the whole app in Find the Ball while the toy sweeps the room for a ball
// it cannot see (the goal: under 50 µs).
void BM_FindTheBallFrameDuringTheSearch(benchmark::State& state) {
    NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppSession session(FreshHeadlessOptions(kDir), trace);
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
        kelvan::AppSession session(FreshHeadlessOptions(kDir), trace);
        if (session.Run(StepsUpTo("find_the_ball_not_found.jsonl", "\"at\": [1.0, 2.93]",
                                  "{\"wait\": 1}\n")) != 0) {
            state.SkipWithError("could not place the ball");
            return;
        }
        state.ResumeTiming();
        const int status = session.Run(kelvan::bench::Steps(
            "{\"click\": \"OnStartButtonPressed\"}\n"
            "{\"until\": \"shown\", \"object\": \"NotFound\", \"timeout\": 125}\n"));
        if (status != 0) {
            state.SkipWithError("the game did not end in a loss");
            return;
        }
    }
}
BENCHMARK(BM_FindTheBallWholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
