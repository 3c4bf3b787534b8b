#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "main/wiring/HeadlessSession.h"
#include "scenario/AppOptions.h"
#include "scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

class DiscardBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

kelvan::AppOptions DesktopOptions(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    kelvan::AppOptions options;
    options.dataDir = dir.string();
    options.screenWidth = 1280;
    options.screenHeight = 720;
    return options;
}

// The resident set of this process in MiB, from the kernel's own account.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// From nothing to the first frame on screen: the window, the whole app with its sound and
// decoding video players, one frame, drawn and presented.
void BM_DesktopColdStartToTheFirstDrawnFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    DiscardBuffer sink;
    std::ostream trace(&sink);
    const fs::path dir = fs::temp_directory_path() / "kelvan-bench-desktop";
    for (auto _ : state) {
        state.PauseTiming();
        const auto options = DesktopOptions(dir);
        state.ResumeTiming();
        backends::SdlWindow::Options windowOptions;
        windowOptions.software = true;
        auto window = std::make_unique<backends::SdlWindow>(windowOptions);
        auto session = std::make_unique<kelvan::HeadlessSession>(
            options, trace, kelvan::HeadlessSession::Media::Played);
        auto renderer = std::make_unique<backends::SdlRenderer>(window->renderer());
        window->SyncScreen(session->engine());
        session->engine().StepFrames(1);
        renderer->Draw(session->engine());
        SDL_RenderPresent(window->renderer());
        // Closing the app is not part of its start.
        state.PauseTiming();
        renderer.reset();
        session.reset();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesktopColdStartToTheFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Resident memory with the app at rest in the main menu, drawn at 1280×720.
void BM_DesktopResidentMemoryInTheMainMenu(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    DiscardBuffer sink;
    std::ostream trace(&sink);
    std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/first_launch.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    const auto steps =
        std::get<std::vector<kelvan::scenario::Step>>(kelvan::scenario::ParseScenario(text.str()));
    backends::SdlWindow::Options windowOptions;
    windowOptions.software = true;
    backends::SdlWindow window(windowOptions);
    kelvan::HeadlessSession session(
        DesktopOptions(fs::temp_directory_path() / "kelvan-bench-desktop-rss"), trace,
        kelvan::HeadlessSession::Media::Played);
    backends::SdlRenderer renderer(window.renderer());
    window.SyncScreen(session.engine());
    if (session.Run(steps) != 0) state.SkipWithError("the scenario failed");
    for (auto _ : state) {
        session.engine().Frame(1.0 / 60);
        renderer.Draw(session.engine());
        SDL_RenderPresent(window.renderer());
    }
    state.counters["resident_MiB"] = ResidentMiB();
}
BENCHMARK(BM_DesktopResidentMemoryInTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
