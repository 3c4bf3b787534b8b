#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "toylink/BLEManager.h"

namespace {

namespace fs = std::filesystem;

// The first launch into the diagnostic console, by the hidden button.
std::vector<kelvan::scenario::Step> IntoConsole() {
    return kelvan::bench::StepsUpTo("console.jsonl", "\"scene\": \"MainMenuTestAppScene\"",
                                    "{\"wait\": 1}\n");
}

// The console with the link log full (10,000 characters), ready for a notification a frame.
struct ConsoleSession {
    kelvan::bench::NullBuffer sink;
    std::ostream trace{&sink};
    kelvan::AppSession session;
    kelvan::BLEManager* link = nullptr;
    // A speed report with a new value each time, so the view's text is new every frame.
    std::vector<std::uint8_t> notification{0x0E, 0x00};

    explicit ConsoleSession(const fs::path& dir)
        : session(kelvan::bench::FreshHeadlessOptions(dir), trace) {
        if (session.Run(IntoConsole()) != 0) return;
        link = session.engine().FindObjectOfType<kelvan::BLEManager>(true);
        if (!link) return;
        for (int i = 0; link->LogString().size() < 10000 - 100; ++i)
            link->LogOutString("App Rx: 17 01 " + std::to_string(10 + i % 80) + " 00 ");
    }
    void Notify() {
        ++notification[1];
        link->DataReceived(notification);
    }
};

// One headless console frame in which a notification arrives, with the log full.
void BM_ConsoleFrameWithAFullLogAndANotification(benchmark::State& state) {
    ConsoleSession console(fs::temp_directory_path() / "kelvan-bench-console");
    if (!console.link) {
        state.SkipWithError("the console was not reached");
        return;
    }
    for (auto _ : state) {
        console.Notify();
        console.session.engine().Frame(1.0 / 60);
    }
    state.counters["logCharacters"] = static_cast<double>(console.link->LogString().size());
}
BENCHMARK(BM_ConsoleFrameWithAFullLogAndANotification)->Unit(benchmark::kMicrosecond);

// The same frame drawn at 1280×720 with the software renderer: the log view's text changes
// every frame.
void BM_DrawConsoleFrameSoftware(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    backends::SdlWindow::Options options;
    options.software = true;
    backends::SdlWindow window(options);
    ConsoleSession console(fs::temp_directory_path() / "kelvan-bench-console-drawn");
    if (!console.link) {
        state.SkipWithError("the console was not reached");
        return;
    }
    backends::SdlRenderer renderer(window.renderer());
    renderer.Draw(console.session.engine());
    for (auto _ : state) {
        console.Notify();
        console.session.engine().Frame(1.0 / 60);
        renderer.Draw(console.session.engine());
        SDL_RenderPresent(window.renderer());
    }
}
BENCHMARK(BM_DrawConsoleFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
