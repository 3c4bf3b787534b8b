#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ConnectToTheVirtualToy.h"
#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "games/GenericBallLogic.h"
#include "games/HotAndColdController.h"
#include "games/HotAndColdScene.h"
#include "main/kit/HeadlessPlatform.h"
#include "sim/ToyControl.h"
#include "sim/VirtualWorld.h"
#include "toylink/BLEManager.h"

namespace {

engine::GameObject& Survivor(engine::Engine& engine, const std::string& name) {
    auto& object = engine.CreateObject(name);
    engine.DontDestroyOnLoad(object);
    return object;
}

// One headless frame of the whole Hot and Cold scene while a game runs against the virtual toy:
// the ball hidden out of sight, the toy's runs and turnarounds, and a hot answer at every prompt.
void BM_HotAndColdGameFrame(benchmark::State& state) {
    engine::Engine engine;
    auto world = std::make_shared<sim::VirtualWorld>();
    kelvan::HeadlessPlatform::Provide(engine, {.videos = false, .world = world});
    Survivor(engine, "GameManager").AddComponent<kelvan::GameManager>();
    Survivor(engine, "AudioManager").AddComponent<kelvan::AudioManager>();
    auto& link = Survivor(engine, "BLEManager").AddComponent<kelvan::BLEManager>();
    link.OKStartingBLECallback = [&link] { link.StartScanningForToy(); };
    engine.RegisterScene(std::string(kelvan::SceneNames::HotAndColdScene),
                         &kelvan::BuildHotAndColdScene);
    engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene), &kelvan::BuildLoadingScene);
    engine.StepFrames(1);
    if (!kelvan::bench::ConnectToTheVirtualToy(engine, link)) {
        state.SkipWithError("the virtual toy did not connect");
        return;
    }
    engine.LoadScene(kelvan::SceneNames::HotAndColdScene);
    engine.StepFrames(2);
    auto* game = engine.FindObjectOfType<kelvan::HotAndColdController>();
    if (!game) {
        state.SkipWithError("no Hot and Cold scene");
        return;
    }
    // The toy back at its start, the ball shown to it, hidden behind the sofa and the start
    // pressed; false when the game did not start.
    int games = 0;
    auto startGame = [&]() {
        world->control().PlaceToy({{1.0, 1.5}, 0.0});
        world->control().MoveBall({1.5, 1.5});
        for (int frame = 0; frame < 600 && !game->IsCenterImageShown("PlaceBall"); ++frame)
            engine.StepFrames(1);
        world->control().MoveBall({1.0, 2.93});
        game->OnStartButtonPressed();
        ++games;
        return game->isSearchingForBall;
    };
    game->OnCloseInstructionsButtonClicked();
    if (!startGame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        // The clock never runs out and every prompt is answered: the game is what is measured.
        game->secondsToPlay = kelvan::FindTheBallController::MAX_SEC_TO_PLAY;
        if (game->hotButton->interactable()) game->OnHotButtonClicked();
        engine.Frame(1.0 / 60);
        if (!game->isSearchingForBall) {
            // Found after all: through the result and play again into a new game, untimed.
            state.PauseTiming();
            for (int frame = 0; frame < 600 && !game->playAgainButton->activeSelf(); ++frame)
                engine.StepFrames(1);
            game->OnPlayAgainButtonClicked();
            const bool started = startGame();
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("the next game did not start");
                return;
            }
        }
    }
    state.counters["games"] = games;
    state.counters["answers"] = game->numHot;
}
BENCHMARK(BM_HotAndColdGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
