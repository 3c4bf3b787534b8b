#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "BenchApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "main/wiring/AppSession.h"

namespace {

namespace fs = std::filesystem;

using DiscardBuffer = kelvan::bench::NullBuffer;

kelvan::AppOptions DesktopOptions(const fs::path& dir) {
    kelvan::AppOptions options;
    options.dataDir = kelvan::bench::FreshDataDir(dir).string();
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
        auto session =
            std::make_unique<kelvan::AppSession>(options, trace, kelvan::AppSession::Media::Played);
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

// The app at rest in the main menu, drawn at 1280x720 for a second; the resident memory of
// its process then, in MiB, or a negative number when the scenario failed.
double ResidentMiBInTheMainMenu() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    DiscardBuffer sink;
    std::ostream trace(&sink);
    const auto steps = kelvan::bench::Steps(kelvan::bench::ScenarioText("first_launch.jsonl"));
    backends::SdlWindow::Options windowOptions;
    windowOptions.software = true;
    backends::SdlWindow window(windowOptions);
    kelvan::AppSession session(
        DesktopOptions(fs::temp_directory_path() / "kelvan-bench-desktop-rss"), trace,
        kelvan::AppSession::Media::Played);
    backends::SdlRenderer renderer(window.renderer());
    window.SyncScreen(session.engine());
    if (session.Run(steps) != 0) return -1.0;
    for (int frame = 0; frame < 60; ++frame) {
        session.engine().Frame(1.0 / 60);
        renderer.Draw(session.engine());
        SDL_RenderPresent(window.renderer());
    }
    return ResidentMiB();
}

// Resident memory of the app in the main menu, measured in a process of its own so that
// nothing this benchmark program did before counts.
void BM_DesktopResidentMemoryInTheMainMenu(benchmark::State& state) {
    double resident = 0.0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            const double mib = ResidentMiBInTheMainMenu();
            [[maybe_unused]] const auto written = ::write(pipeEnds[1], &mib, sizeof mib);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        double mib = -1.0;
        if (child < 0 || ::read(pipeEnds[0], &mib, sizeof mib) != sizeof mib) mib = -1.0;
        ::close(pipeEnds[0]);
        if (child > 0) ::waitpid(child, nullptr, 0);
        if (mib < 0.0) {
            state.SkipWithError("the main menu was not reached");
            return;
        }
        resident = mib;
    }
    state.counters["resident_MiB"] = resident;
}
BENCHMARK(BM_DesktopResidentMemoryInTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
