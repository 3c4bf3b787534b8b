#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "backends/sdl/SdlApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Swallows the trace.
class NullSink : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// A session stepped through the first launch into the main menu, drawn in a software window.
struct MainMenu {
    backends::SdlWindow window{WindowOptions()};
    fs::path dir = FreshDataDir();
    NullSink sink;
    std::ostream trace{&sink};
    kelvan::AppSession session{SessionOptions(dir), trace};
    bool ready = false;

    // The first launch ends with the connected popup over the menu; closed, the menu is as a
    // child sees it most of the time.
    explicit MainMenu(bool closeConnectedPopup = false) {
        std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/first_launch.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        if (closeConnectedPopup)
            text << "\n{\"click\": \"OnToyConnectedClosePopupButtonClicked\"}\n{\"wait\": 2}\n";
        const auto steps = std::get<std::vector<kelvan::scenario::Step>>(
            kelvan::scenario::ParseScenario(text.str()));
        ready = session.Run(steps) == 0;
    }
    static backends::SdlWindow::Options WindowOptions() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        backends::SdlWindow::Options options;
        options.software = true;
        return options;
    }
    static fs::path FreshDataDir() {
        const fs::path dir = fs::temp_directory_path() / "kelvan-bench-sdl";
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
    static kelvan::AppOptions SessionOptions(const fs::path& dir) {
        kelvan::AppOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        return options;
    }
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Drawing one main-menu frame at 1280×720 with the software renderer, text cached; with the
// connected popup open (0) or closed (1).
void BM_DrawMainMenuFrameSoftware(benchmark::State& state) {
    MainMenu menu(state.range(0) == 1);
    if (!menu.ready) state.SkipWithError("the scenario failed");
    backends::SdlRenderer renderer(menu.window.renderer());
    renderer.Draw(menu.session.engine());
    for (auto _ : state) {
        renderer.Draw(menu.session.engine());
        SDL_RenderPresent(menu.window.renderer());
    }
}
BENCHMARK(BM_DrawMainMenuFrameSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs the app's real-time loop for some seconds; the share of one core it took, in percent.
double CoreShareOfTheLoop(kelvan::AppSession& session, backends::SdlWindow& window,
                          Uint32 seconds) {
    const SDL_TimerID timer = SDL_AddTimer(
        seconds * 1000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return 0;
        },
        nullptr);
    const double cpu0 = CpuSeconds();
    const Uint64 wall0 = SDL_GetPerformanceCounter();
    backends::RunSdlApp(session.engine(), window);
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - wall0) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_RemoveTimer(timer);
    return 100.0 * (CpuSeconds() - cpu0) / wall;
}

// The app's real-time loop left in the main menu, once its opening animations have settled:
// the share of one core it takes (counter "core_percent"), at the app's 60 frames a second.
void BM_MainMenuAtRestCoreShare(benchmark::State& state) {
    MainMenu menu;
    if (!menu.ready) state.SkipWithError("the scenario failed");
    SDL_InitSubSystem(SDL_INIT_TIMER);
    double share = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CoreShareOfTheLoop(menu.session, menu.window, 3);
        state.ResumeTiming();
        share = CoreShareOfTheLoop(menu.session, menu.window, 5);
    }
    state.counters["core_percent"] = share;
}
BENCHMARK(BM_MainMenuAtRestCoreShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
