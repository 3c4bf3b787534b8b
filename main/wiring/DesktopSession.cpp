#include "main/wiring/DesktopSession.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "backends/sdl/Screenshot.h"
#include "backends/sdl/SdlApp.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "main/wiring/HeadlessSession.h"
#include "scenario/AppOptions.h"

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

AppOptions WithScreenOfWindow(AppOptions options, const backends::SdlWindow& window) {
    window.SizeInPixels(options.screenWidth, options.screenHeight);
    return options;
}

}  // namespace

DesktopSession::DesktopSession(const AppOptions& options, std::ostream& trace)
    : window_(std::make_unique<backends::SdlWindow>(WindowOptions(options))),
      session_(std::make_unique<HeadlessSession>(WithScreenOfWindow(options, *window_), trace)) {}

DesktopSession::~DesktopSession() {
    session_.reset();
    window_.reset();
}

void DesktopSession::RunUntilClosed() {
    backends::RunSdlApp(session_->engine(), *window_);
}

int DesktopSession::RunScenario(const std::vector<scenario::Step>& steps,
                                const std::string& screenshot) {
    // Only the frame where the scenario ends is drawn: drawing every stepped frame would
    // cost seconds and show nobody anything.
    const int status = session_->Run(steps);
    backends::SdlRenderer renderer(window_->renderer());
    window_->SyncScreen(session_->engine());
    renderer.Draw(session_->engine());
    if (!screenshot.empty() && !backends::SaveScreenshot(window_->renderer(), screenshot)) return 2;
    SDL_RenderPresent(window_->renderer());
    return status;
}

int RunDesktop(const AppOptions& options, std::ostream& errors) {
    std::vector<scenario::Step> steps;
    if (!options.scenario.empty()) {
        std::ifstream scenarioFile(options.scenario);
        if (!scenarioFile) {
            errors << "kelvan-app: cannot read the scenario " << options.scenario << "\n";
            return 2;
        }
        std::stringstream text;
        text << scenarioFile.rdbuf();
        auto parsed = scenario::ParseScenario(text.str());
        if (auto* bad = std::get_if<scenario::ParseError>(&parsed)) {
            errors << "kelvan-app: " << options.scenario << " line " << bad->line << ": "
                   << bad->message << "\n";
            return 2;
        }
        steps = std::get<std::vector<scenario::Step>>(parsed);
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
        return session.RunScenario(steps, options.screenshot);
    } catch (const std::runtime_error& e) {
        errors << "kelvan-app: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace kelvan
