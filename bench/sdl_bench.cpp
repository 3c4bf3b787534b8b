#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "main/wiring/HeadlessSession.h"
#include "scenario/AppOptions.h"
#include "scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Swallows the trace.
class NullSink : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// Drawing one main-menu frame at 1280×720 with the software renderer, text cached.
void BM_DrawMainMenuFrameSoftware(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    backends::SdlWindow::Options windowOptions;
    windowOptions.software = true;
    backends::SdlWindow window(windowOptions);
    backends::SdlRenderer renderer(window.renderer());

    const fs::path dir = fs::temp_directory_path() / "kelvan-bench-sdl";
    fs::remove_all(dir);
    fs::create_directories(dir);
    kelvan::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/first_launch.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    NullSink sink;
    std::ostream trace(&sink);
    kelvan::HeadlessSession session(options, trace);
    const auto steps =
        std::get<std::vector<kelvan::scenario::Step>>(kelvan::scenario::ParseScenario(text.str()));
    if (session.Run(steps) != 0) state.SkipWithError("the scenario failed");
    renderer.Draw(session.engine());
    for (auto _ : state) {
        renderer.Draw(session.engine());
        SDL_RenderPresent(window.renderer());
    }
}
BENCHMARK(BM_DrawMainMenuFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
