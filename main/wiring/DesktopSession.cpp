#include "main/wiring/DesktopSession.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "backends/sdl/Screenshot.h"
#include "backends/sdl/SdlApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlVideoTextures.h"
#include "backends/sdl/SdlWindow.h"
#include "main/wiring/HeadlessSession.h"
#include "main/wiring/RecordedVideoStills.h"
#include "main/wiring/ScenarioFile.h"
#include "scenario/AppOptions.h"
#include "toywindow/ToyWindow.h"

namespace kelvan {

namespace {

backends::SdlWindow::Options WindowOptions(const AppOptions& options) {
    backends::SdlWindow::Options w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.fullscreen = options.fullscreen;
    // A picture for a file comes out the same on every machine from the software renderer.
    w.software = !options.screenshot.empty();
    return w;
}

bool WantsToyWindow(const AppOptions& options) {
    return options.toyWindow && options.toy == "sim";
}

AppOptions WithScreenOfWindow(AppOptions options, const backends::SdlWindow& window) {
    window.SizeInPixels(options.screenWidth, options.screenHeight);
    return options;
}

// A person at the window hears and sees everything; a scenario keeps the recorded sound and
// timed videos, so its run and trace are the same on every machine.
HeadlessSession::Media MediaFor(const AppOptions& options) {
    return options.scenario.empty() ? HeadlessSession::Media::Played
                                    : HeadlessSession::Media::Recorded;
}

}  // namespace

DesktopSession::DesktopSession(const AppOptions& options, std::ostream& trace)
    : window_(std::make_unique<backends::SdlWindow>(WindowOptions(options))),
      session_(std::make_unique<HeadlessSession>(WithScreenOfWindow(options, *window_), trace,
                                                 MediaFor(options))) {
    if (const auto* videos = session_->playedVideos())
        videoTextures_ = std::make_unique<backends::SdlVideoTextures>(window_->renderer(), *videos);
    if (!WantsToyWindow(options)) return;
    toywindow::ToyWindow::Options toyOptions;
    toyOptions.software = !options.screenshotToy.empty();
    toyOptions.beside = window_->window();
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
    if (toyWindow_) {
        hooks.onEvent = [this](SDL_Event& event) { return toyWindow_->HandleEvent(event); };
        hooks.afterFrame = [this] { toyWindow_->Draw(); };
    }
    if (videoTextures_) {
        hooks.externalTextures = [this](std::uint64_t id) { return videoTextures_->Texture(id); };
        hooks.externalTextureVersions = [this](std::uint64_t id) {
            return videoTextures_->Version(id);
        };
    }
    backends::RunSdlApp(session_->engine(), *window_, hooks);
}

int DesktopSession::RunScenario(const std::vector<scenario::Step>& steps,
                                const std::string& screenshot, const std::string& toyScreenshot) {
    // Only the frame where the scenario ends is drawn: drawing every stepped frame would
    // cost seconds and show nobody anything.
    const int status = session_->Run(steps);
    backends::SdlRenderer renderer(window_->renderer());
    // The scenario's videos only kept time; the picture shows their frames of that time.
    const auto stills = RecordedVideoStills(*session_, window_->renderer());
    if (stills)
        renderer.SetExternalTextures([&stills](std::uint64_t id) { return stills->Texture(id); });
    window_->SyncScreen(session_->engine());
    renderer.Draw(session_->engine());
    if (!screenshot.empty() && !backends::SaveScreenshot(window_->renderer(), screenshot)) return 2;
    SDL_RenderPresent(window_->renderer());
    if (toyWindow_) {
        if (!toyScreenshot.empty()) {
            if (!toyWindow_->SaveScreenshot(toyScreenshot)) return 2;
        } else {
            toyWindow_->Draw();
        }
    }
    return status;
}

int RunDesktop(const AppOptions& options, std::ostream& errors) {
    std::vector<scenario::Step> steps;
    if (!options.scenario.empty()) {
        auto read = ReadScenarioFile(options.scenario, errors);
        if (!read) return 2;
        steps = std::move(*read);
    }
    std::ofstream traceFile;
    std::ostream discard(nullptr);
    if (!options.trace.empty() && options.trace != "-") {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            errors << "kelvan-app: cannot write the trace " << options.trace << "\n";
            return 2;
        }
    }
    std::ostream& trace = options.trace == "-"  ? std::cout
                          : traceFile.is_open() ? traceFile
                                                : discard;
    try {
        DesktopSession session(options, trace);
        if (options.scenario.empty()) {
            session.RunUntilClosed();
            return 0;
        }
        return session.RunScenario(steps, options.screenshot, options.screenshotToy);
    } catch (const std::runtime_error& e) {
        errors << "kelvan-app: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace kelvan
