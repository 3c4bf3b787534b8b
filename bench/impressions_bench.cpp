#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "BenchApp.h"
#include "engine/Engine.h"
#include "impressions/ImpressionsSceneController.h"
#include "main/wiring/AppSession.h"

namespace {

namespace fs = std::filesystem;
using Game = kelvan::ImpressionsSceneController;

// From the first launch into the Impressions game, its instructions closed.
std::vector<kelvan::scenario::Step> IntoTheGame() {
    return kelvan::bench::Steps(kelvan::bench::ScenarioText("impressions_enter.jsonl"));
}

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-impressions";

// One headless frame of the whole app while the toy acts out an impression and the four
// options cycle their backgrounds, the toy link up.
void BM_ImpressionsFrameWhileTheOptionsCycle(benchmark::State& state) {
    kelvan::bench::NullBuffer sink;
    std::ostream trace(&sink);
    kelvan::AppSession session(kelvan::bench::FreshHeadlessOptions(kDir), trace);
    if (session.Run(IntoTheGame()) != 0) {
        state.SkipWithError("could not get into the game");
        return;
    }
    engine::Engine& engine = session.engine();
    Game* game = engine.FindObjectOfType<Game>();
    for (int frame = 0; game && game->state != Game::GameState::WaitForSequenceEnd && frame < 600;
         ++frame)
        engine.StepFrames(1);
    if (!game || game->state != Game::GameState::WaitForSequenceEnd) {
        state.SkipWithError("the toy never began to act");
        return;
    }
    // However the act ends, the game goes on waiting, so the options cycle for the whole run.
    game->nextState = Game::GameState::WaitForSequenceEnd;
    for (auto _ : state)
        engine.StepFrames(1);
    if (game->state != Game::GameState::WaitForSequenceEnd ||
        !game->IsRoutineRunning("CycleOptionButtons"))
        state.SkipWithError("the options stopped cycling");
}
BENCHMARK(BM_ImpressionsFrameWhileTheOptionsCycle)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000);

}  // namespace
