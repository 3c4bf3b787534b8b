#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "engine/ui/Joystick.h"
#include "main/wiring/AppSession.h"
#include "sim/VirtualWorld.h"

namespace {

namespace fs = std::filesystem;

// Takes the trace and counts the driving commands handed to the central.
class DrivingCommandCounter : public std::streambuf {
  public:
    long count = 0;

  protected:
    int overflow(int c) override {
        if (c == '\n') {
            if (line_.find("\"tx\":\"83 ") != std::string::npos) ++count;
            line_.clear();
        } else {
            line_.push_back(static_cast<char>(c));
        }
        return c;
    }

  private:
    std::string line_;
};

// From launch into the drive scene with its instructions closed and the controls unlocked.
std::vector<kelvan::scenario::Step> IntoDriving() {
    return kelvan::bench::StepsUpTo("drive-first-visit.jsonl", "OnCloseInstructionsButtonClicked",
                                    "{\"wait\": 1.5}\n");
}

const fs::path kDir = fs::temp_directory_path() / "kelvan-bench-drive";

// A horizontal deflection that differs from its neighbour in the series, so each is a change.
float Deflection(long k) {
    return static_cast<float>(k % 40 - 20) / 20.0f;
}

// App time from a joystick change to its command reaching the central, over 10,000 changes;
// reported as median and 99th percentile in milliseconds (the goal: at most one 50 ms sampling
// interval plus one frame). The benchmark's own time is the real cost of one change.
void BM_JoystickChangeToPacketLatency(benchmark::State& state) {
    DrivingCommandCounter counter;
    std::ostream trace(&counter);
    kelvan::AppSession session(kelvan::bench::FreshHeadlessOptions(kDir), trace);
    if (session.Run(IntoDriving()) != 0) {
        state.SkipWithError("could not get into driving");
        return;
    }
    engine::Engine& engine = session.engine();
    const auto* stick = engine.FindObjectOfType<engine::Joystick>();
    if (!stick) {
        state.SkipWithError("no joystick");
        return;
    }
    engine.input().PointerDown(stick->ScreenPointFor(0, 0.5f));
    engine.StepFrames(10);
    std::vector<double> latencies;
    latencies.reserve(10000);
    long k = 0;
    for (auto _ : state) {
        for (int change = 0; change < 10000; ++change, ++k) {
            // Driving drains the toy's battery; a long run keeps it charged.
            if (change % 1000 == 0) session.world().control().SetBatteryLevel(100);
            // Changes come at every phase of the sampling interval, not just after a sample.
            engine.StepFrames(static_cast<int>(k % 5));
            const long before = counter.count;
            engine.input().PointerMove(stick->ScreenPointFor(Deflection(k), 0.5f));
            int frames = 0;
            // Frames until the command is out; the move applies at the next frame's start.
            while (counter.count == before && frames < 60) {
                engine.StepFrames(1);
                ++frames;
            }
            if (counter.count == before) {
                state.SkipWithError("a change was never sent");
                return;
            }
            latencies.push_back(frames * engine.FixedStep() * 1000.0);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_ms"] = latencies.back();
    state.SetItemsProcessed(static_cast<long>(latencies.size()));
}
BENCHMARK(BM_JoystickChangeToPacketLatency)->Unit(benchmark::kMillisecond)->Iterations(1);

// One headless frame of the whole app in the drive scene while the stick moves every frame.
void BM_DriveSceneFrameWhileDriving(benchmark::State& state) {
    DrivingCommandCounter counter;
    std::ostream trace(&counter);
    kelvan::AppSession session(kelvan::bench::FreshHeadlessOptions(kDir), trace);
    if (session.Run(IntoDriving()) != 0) {
        state.SkipWithError("could not get into driving");
        return;
    }
    engine::Engine& engine = session.engine();
    const auto* stick = engine.FindObjectOfType<engine::Joystick>();
    if (!stick) {
        state.SkipWithError("no joystick");
        return;
    }
    engine.input().PointerDown(stick->ScreenPointFor(0, 0.5f));
    engine.StepFrames(10);
    long k = 0;
    for (auto _ : state) {
        if (k % 10000 == 0) session.world().control().SetBatteryLevel(100);
        engine.input().PointerMove(stick->ScreenPointFor(Deflection(k++), 0.5f));
        engine.StepFrames(1);
    }
}
BENCHMARK(BM_DriveSceneFrameWhileDriving)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
