#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "BenchApp.h"
#include "backends/sdl/SdlApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlVideoTextures.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "main/wiring/AppSession.h"

namespace {

namespace fs = std::filesystem;

using kelvan::bench::ScenarioText;

// The first launch into the main menu; it ends with the connected popup over the menu, which
// closed leaves the menu as a child sees it most of the time.
std::string IntoMainMenu(bool closeConnectedPopup) {
    std::string text = ScenarioText("first_launch.jsonl");
    if (closeConnectedPopup)
        text += "\n{\"click\": \"OnToyConnectedClosePopupButtonClicked\"}\n{\"wait\": 2}\n";
    return text;
}

// The drive scene as a child finds it: instructions closed, controls unlocked, nothing touched.
std::string IntoDriveScene() {
    return kelvan::bench::ScenarioTextUpTo("drive-first-visit.jsonl",
                                           "OnCloseInstructionsButtonClicked", "{\"wait\": 1.5}\n");
}

// The first launch until the surface warning shows with its video.
std::string IntoSurfacePopup() {
    return "{\"until\": \"scene\", \"scene\": \"SplashScene\", \"timeout\": 60}\n"
           "{\"until\": \"shown\", \"object\": \"surfacePopup\", \"timeout\": 10}\n";
}

// A session stepped through a scenario, drawn in a software window at 1280x720 on the dummy
// driver; with played media its videos are decoded and drawn.
struct WindowedApp {
    using Media = kelvan::AppSession::Media;

    explicit WindowedApp(const std::string& scenario, Media media = Media::Recorded)
        : session(
              kelvan::bench::FreshHeadlessOptions(fs::temp_directory_path() / "kelvan-bench-sdl"),
              trace, media) {
        ready = session.Run(kelvan::bench::Steps(scenario)) == 0;
        if (const auto* videos = session.playedVideos())
            videoTextures =
                std::make_unique<backends::SdlVideoTextures>(window.renderer(), *videos);
    }
    backends::SdlAppHooks Hooks() {
        backends::SdlAppHooks hooks;
        if (videoTextures) {
            hooks.externalTextures = [this](std::uint64_t id) {
                return videoTextures->Texture(id);
            };
            hooks.externalTextureVersions = [this](std::uint64_t id) {
                return videoTextures->Version(id);
            };
        }
        return hooks;
    }
    static backends::SdlWindow::Options WindowOptions() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        backends::SdlWindow::Options options;
        options.software = true;
        return options;
    }

    backends::SdlWindow window{WindowOptions()};
    kelvan::bench::NullBuffer sink;
    std::ostream trace{&sink};
    kelvan::AppSession session;
    std::unique_ptr<backends::SdlVideoTextures> videoTextures;
    bool ready = false;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Drawing one main-menu frame at 1280×720 with the software renderer, text cached; with the
// connected popup open (0), closed (1), or open with its button's tint changing every frame (2),
// as a pressed or animated button would.
void BM_DrawMainMenuFrameSoftware(benchmark::State& state) {
    WindowedApp menu(IntoMainMenu(state.range(0) == 1));
    if (!menu.ready) state.SkipWithError("the scenario failed");
    engine::Image* button = nullptr;
    if (state.range(0) == 2) {
        const engine::GameObject* object =
            menu.session.engine().Find("OnToyConnectedClosePopupButtonClicked");
        button = object ? object->GetComponent<engine::Image>() : nullptr;
        if (!button) state.SkipWithError("no button on the connected popup");
    }
    backends::SdlRenderer renderer(menu.window.renderer());
    renderer.Draw(menu.session.engine());
    long frame = 0;
    for (auto _ : state) {
        if (button) button->color.g = (++frame % 2) ? 0.8f : 1.0f;
        renderer.Draw(menu.session.engine());
        SDL_RenderPresent(menu.window.renderer());
    }
}
BENCHMARK(BM_DrawMainMenuFrameSoftware)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Runs the app's real-time loop for some seconds; the share of one core it took, in percent.
double CoreShareOfTheLoop(WindowedApp& app, Uint32 seconds) {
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
    backends::RunSdlApp(app.session.engine(), app.window, app.Hooks());
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - wall0) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_RemoveTimer(timer);
    return 100.0 * (CpuSeconds() - cpu0) / wall;
}

// The app's real-time loop at rest where the scenario left it: 2 s to settle, then the share of
// one core it takes over the given seconds (counter "core_percent"), at 60 frames a second.
void MeasureAtRest(benchmark::State& state, WindowedApp& app, Uint32 seconds) {
    if (!app.ready) state.SkipWithError("the scenario failed");
    SDL_InitSubSystem(SDL_INIT_TIMER);
    double share = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CoreShareOfTheLoop(app, 2);
        state.ResumeTiming();
        share = CoreShareOfTheLoop(app, seconds);
    }
    state.counters["core_percent"] = share;
}

// The main menu once its opening animations have settled.
void BM_MainMenuAtRestCoreShare(benchmark::State& state) {
    WindowedApp menu(IntoMainMenu(false));
    MeasureAtRest(state, menu, 5);
}
BENCHMARK(BM_MainMenuAtRestCoreShare)->Iterations(1)->Unit(benchmark::kMillisecond);

// The drive scene untouched for 10 s (the goal: under 15 % of one core).
void BM_DriveSceneAtRestCoreShare(benchmark::State& state) {
    WindowedApp drive(IntoDriveScene());
    MeasureAtRest(state, drive, 10);
}
BENCHMARK(BM_DriveSceneAtRestCoreShare)->Iterations(1)->Unit(benchmark::kMillisecond);

// The surface warning with its video decoded and drawn as it repeats, for 10 s.
void BM_SurfacePopupCoreShare(benchmark::State& state) {
    WindowedApp splash(IntoSurfacePopup(), WindowedApp::Media::Played);
    MeasureAtRest(state, splash, 10);
}
BENCHMARK(BM_SurfacePopupCoreShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
