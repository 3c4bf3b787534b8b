#pragma once

#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace backends {
class SdlWindow;
}

namespace kelvan {

struct AppOptions;
class HeadlessSession;

// The whole app in an SDL window: the same scenes, platform services and virtual toy as a
// headless run (sound and video recorded until their SDL backends are wired), drawn each frame.
class DesktopSession {
  public:
    // Throws std::runtime_error when no window can be opened.
    DesktopSession(const AppOptions& options, std::ostream& trace);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Real time until the window closes or the app quits.
    void RunUntilClosed();
    // The scenario at the fixed frame rate, then its last frame drawn and, when a path is
    // given, written as PNG. 0 every step passed, 1 a step failed, 2 the picture not written.
    int RunScenario(const std::vector<scenario::Step>& steps, const std::string& screenshot);

  private:
    std::unique_ptr<backends::SdlWindow> window_;
    std::unique_ptr<HeadlessSession> session_;
};

// Runs kelvan-app with its window; with --scenario, runs it there. Returns the exit status.
int RunDesktop(const AppOptions& options, std::ostream& errors);

}  // namespace kelvan
