#include <benchmark/benchmark.h>

#include <string>

#include "ConnectToTheVirtualToy.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "games/FindTheBallLogic.h"
#include "main/kit/HeadlessPlatform.h"
#include "toylink/BLEManager.h"

namespace {

// Calls the game every frame, as its scene does.
class SearchHook : public engine::Component {
  public:
    kelvan::FindTheBallLogic* logic = nullptr;

  protected:
    void Update(float) override {
        logic->CheckIRState();
        logic->FindTheBall_Update();
    }
};

// One headless frame of a Find the Ball search (link connected to the virtual toy, a scene of
// 300 objects), with the debug window shown (1) or not (0); 2 is the same frame without the
// game, to tell its share.
void BM_FindTheBallSearchFrame(benchmark::State& state) {
    engine::Engine engine;
    kelvan::HeadlessPlatform::Provide(engine, {.videos = false});
    auto& linkObject = engine.CreateObject("BLEManager");
    engine.DontDestroyOnLoad(linkObject);
    auto& link = linkObject.AddComponent<kelvan::BLEManager>();
    link.OKStartingBLECallback = [&link] { link.StartScanningForToy(); };
    if (!kelvan::bench::ConnectToTheVirtualToy(engine, link)) {
        state.SkipWithError("the virtual toy did not connect");
        return;
    }
    for (int i = 0; i < 30; ++i) {
        auto& root = engine.CreateObject("Panel" + std::to_string(i));
        for (int j = 0; j < 9; ++j)
            engine.CreateObject("Label", &root).AddComponent<engine::Text>().text = "x";
    }
    if (state.range(0) != 0) {
        auto& window = engine.CreateObject("DebugWindow");
        window.SetTag(kelvan::FindTheBallLogic::DEBUG_WINDOW_TAG);
        window.AddComponent<engine::Text>();
    }
    auto& object = engine.CreateObject("BallLogic");
    auto& logic = object.AddComponent<kelvan::FindTheBallLogic>();
    auto& hook = object.AddComponent<SearchHook>();
    hook.logic = &logic;
    if (state.range(0) == 2) hook.SetEnabled(false);
    engine.StepFrames(2);
    logic.StartSearching();
    using State = kelvan::FindTheBallLogic::GameState;
    double sweeping = 0;
    for (auto _ : state) {
        // Past a chase or a find, back to the sweep: the search is what is measured.
        if (logic.state == kelvan::FindTheBallLogic::GameState::GameState_SeenBall ||
            logic.foundballstate)
            logic.Restart();
        if (logic.state == kelvan::FindTheBallLogic::GameState::GameState_WaitStart)
            logic.StartSearching();
        engine.Frame(1.0 / 60);
        sweeping += logic.state >= State::GameState_TurningBackwards &&
                            logic.state <= State::GameState_DriveForwards
                        ? 1
                        : 0;
    }
    state.counters["sweeping"] = sweeping / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindTheBallSearchFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
