#include "main/wiring/DesktopSession.h"

#include <SDL.h>

#include <iostream>
#include <stdexcept>

#include "backends/sdl/Screenshot.h"
#include "backends/sdl/SdlApp.h"
#include "backends/sdl/SdlDrivingControls.h"
#include "backends/sdl/SdlPictureTextures.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlVideoTextures.h"
#include "backends/sdl/SdlWindow.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "main/wiring/RecordedVideoStills.h"
#include "main/wiring/SessionRecorder.h"
#include "main/wiring/ToyWindowSteps.h"
#include "scenario/ExitStatus.h"
#include "scenario/ScenarioFile.h"
#include "scenario/TraceFile.h"
#include "toywindow/ToyWindow.h"
#include "toywindow/ToyWindowModel.h"

namespace kelvan {

namespace {

// Room left for a title bar above each window, which the system adds outside the window.
constexpr int kTitleBar = 32;

bool WantsToyWindow(const AppOptions& options) {
    return options.toyWindow && options.toy == ToyBackend::Sim;
}

// The app's window and the toy's side by side on the screen, neither covering the other.
std::optional<toywindow::WindowPlacement> PlanWindows(const AppOptions& options) {
    if (!WantsToyWindow(options) || options.fullscreen) return std::nullopt;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    const auto screen = toywindow::UsableScreen();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!screen) return std::nullopt;
    toywindow::PlacementRequest request;
    request.screen = *screen;
    request.appWidth = options.windowWidth;
    request.appHeight = options.windowHeight;
    // A picture for a file has the size asked for.
    request.appSizeFixed = !options.screenshot.empty();
    request.titleBar = kTitleBar;
    return toywindow::PlaceWindows(request);
}

backends::SdlWindow::Options WindowOptions(const AppOptions& options,
                                           const std::optional<toywindow::WindowPlacement>& at) {
    backends::SdlWindow::Options w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    if (at) {
        w.width = at->app.w;
        w.height = at->app.h;
        w.position = SDL_Point{at->app.x, at->app.y};
    }
    w.fullscreen = options.fullscreen;
    // A picture for a file comes out the same on every machine from the software renderer.
    w.software = !options.screenshot.empty();
    return w;
}

AppOptions WithScreenOfWindow(AppOptions options, const backends::SdlWindow& window) {
    window.SizeInPixels(options.screenWidth, options.screenHeight);
    return options;
}

// A person at the window hears and sees everything; a scenario keeps the recorded sound and
// timed videos, so its run and trace are the same on every machine.
AppSession::Media MediaFor(const AppOptions& options) {
    return options.scenario.empty() ? AppSession::Media::Played : AppSession::Media::Recorded;
}

// A scenario keeps answering permissions and only traces links, as it does headless, so one
// script runs alike with and without the window.
AppSession::Operator OperatorFor(const AppOptions& options) {
    return options.scenario.empty() ? AppSession::Operator::Person : AppSession::Operator::Scenario;
}

}  // namespace

DesktopSession::DesktopSession(const AppOptions& options, std::ostream& trace)
    : placement_(PlanWindows(options)),
      window_(std::make_unique<backends::SdlWindow>(WindowOptions(options, placement_))),
      session_(std::make_unique<AppSession>(WithScreenOfWindow(options, *window_), trace,
                                            MediaFor(options), OperatorFor(options))) {
    if (const auto* videos = session_->playedVideos())
        videoTextures_ = std::make_unique<backends::SdlVideoTextures>(window_->renderer(), *videos);
    if (!WantsToyWindow(options)) return;
    toywindow::ToyWindow::Options toyOptions;
    toyOptions.software = !options.screenshotToy.empty();
    toyOptions.beside = window_->window();
    if (placement_) {
        const auto& toy = placement_->toy;
        toyOptions.place = SDL_Rect{toy.x, toy.y, toy.w, toy.h};
        // A picture of the toy window has the window's own size.
        if (!options.screenshotToy.empty()) {
            toyOptions.place->w = toywindow::ToyWindowModel::kWidth;
            toyOptions.place->h = toywindow::ToyWindowModel::kHeight;
        }
    }
    toyWindow_ = std::make_unique<toywindow::ToyWindow>(session_->world(), toyOptions);
}

DesktopSession::~DesktopSession() {
    videoTextures_.reset();
    toyWindow_.reset();
    session_.reset();
    window_.reset();
}

void DesktopSession::RunUntilClosed() {
    backends::SdlAppHooks hooks;
    // A person at the window may drive with the keys or a game controller.
    hooks.driving = &session_->engine()
                         .platform()
                         .Emplace<platform::DrivingControls, backends::SdlDrivingControls>();
    if (toyWindow_) {
        hooks.onEvent = [this](SDL_Event& event) {
            SessionRecorder* recorder = session_->recorder();
            if (!recorder) return toyWindow_->HandleEvent(event);
            // What a hand in the toy window did, told by what it changed.
            const ToyWorldSnapshot before = Snapshot(session_->world());
            const bool taken = toyWindow_->HandleEvent(event);
            for (const auto& step : StepsBetween(before, Snapshot(session_->world())))
                recorder->Between(step);
            return taken;
        };
        hooks.afterFrame = [this] {
            session_->AfterWindowFrame();
            toyWindow_->Draw();
        };
    } else {
        hooks.afterFrame = [this] { session_->AfterWindowFrame(); };
    }
    backends::SdlPictureTextures* pictures = session_->pictures();
    SDL_Renderer* renderer = window_->renderer();
    hooks.externalTextures = [this, pictures, renderer](std::uint64_t id) -> SDL_Texture* {
        if (pictures && pictures->Owns(id)) return pictures->Texture(renderer, id);
        return videoTextures_ ? videoTextures_->Texture(id) : nullptr;
    };
    hooks.externalTextureVersions = [this, pictures](std::uint64_t id) -> std::int64_t {
        if (pictures && pictures->Owns(id)) return pictures->Version(id);
        return videoTextures_ ? videoTextures_->Version(id) : -1;
    };
    backends::RunSdlApp(session_->engine(), *window_, hooks);
    session_->engine().platform().Remove<platform::DrivingControls>();
    // Closing the window leaves the app, which a phone always pauses first: the analytics
    // session closes with its time events.
    session_->engine().SetPaused(true);
}

int DesktopSession::RunScenario(const std::vector<scenario::Step>& steps, std::ostream& errors,
                                const std::string& screenshot, const std::string& toyScreenshot) {
    // Only the frame where the scenario ends is drawn: drawing every stepped frame would
    // cost seconds and show nobody anything.
    backends::SdlRenderer renderer(window_->renderer());
    // A step that presses a link needs the text laid out as it would be drawn.
    session_->SetLayOut([this, &renderer] {
        window_->SyncScreen(session_->engine());
        renderer.Draw(session_->engine());
    });
    const int status = session_->Run(steps);
    session_->SetLayOut({});
    // The scenario's videos only kept time; the picture shows their frames of that time.
    const auto stills = RecordedVideoStills(*session_, window_->renderer());
    backends::SdlPictureTextures* pictures = session_->pictures();
    renderer.SetExternalTextures([&stills, pictures, this](std::uint64_t id) -> SDL_Texture* {
        if (pictures && pictures->Owns(id)) return pictures->Texture(window_->renderer(), id);
        return stills ? stills->Texture(id) : nullptr;
    });
    window_->SyncScreen(session_->engine());
    renderer.Draw(session_->engine());
    // The picture's own error went to the device log, which reaches standard error too.
    const auto notWritten = [&errors](const std::string& path) {
        errors << "kelvan-app: the picture " << path << " was not written\n";
        return scenario::kOutputNotWritten;
    };
    if (!screenshot.empty() && !backends::SaveScreenshot(window_->renderer(), screenshot))
        return notWritten(screenshot);
    SDL_RenderPresent(window_->renderer());
    if (toyWindow_) {
        if (!toyScreenshot.empty()) {
            if (!toyWindow_->SaveScreenshot(toyScreenshot)) return notWritten(toyScreenshot);
        } else {
            toyWindow_->Draw();
        }
    }
    return status;
}

int RunDesktop(const AppOptions& options, std::ostream& errors) {
    std::vector<scenario::Step> steps;
    if (!options.scenario.empty()) {
        auto read = scenario::ReadScenarioFile(options.scenario, errors);
        if (!read) return scenario::kMalformed;
        steps = std::move(*read);
    }
    scenario::TraceFile trace;
    if (!trace.Open(options.trace, errors)) return scenario::kOutputNotWritten;
    int status = 0;
    try {
        DesktopSession session(options, trace.stream());
        if (options.scenario.empty())
            session.RunUntilClosed();
        else
            status = session.RunScenario(steps, errors, options.screenshot, options.screenshotToy);
    } catch (const std::runtime_error& e) {
        errors << "kelvan-app: " << e.what() << "\n";
        return scenario::kMalformed;
    }
    if (!trace.Close(errors)) return scenario::kOutputNotWritten;
    return status;
}

}  // namespace kelvan
