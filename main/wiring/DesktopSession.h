#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/Scenario.h"
#include "toywindow/WindowPlacement.h"

namespace backends {
class SdlVideoTextures;
class SdlWindow;
}  // namespace backends
namespace toywindow {
class ToyWindow;
}

namespace kelvan {

struct AppOptions;
class AppSession;

// The whole app in an SDL window: the same scenes, platform services and virtual toy as a
// headless run, drawn each frame. When a person is at the window: sound, decoded videos, the
// desktop's permissions and links opened with xdg-open (a scenario keeps media recorded,
// permissions scripted and links traced). With the virtual toy, its own window beside the
// app's unless asked not to.
class DesktopSession {
  public:
    // Throws std::runtime_error when no window can be opened.
    DesktopSession(const AppOptions& options, std::ostream& trace);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Real time until the window closes or the app quits; then the app is paused, as a phone
    // pauses an app it ends.
    void RunUntilClosed();
    // The scenario at the fixed frame rate, then its last frame drawn in both windows and, for
    // each path given, written as PNG. 0 every step passed, 1 a step failed, 3 a picture not
    // written (said on errors).
    int RunScenario(const std::vector<scenario::Step>& steps, std::ostream& errors,
                    const std::string& screenshot, const std::string& toyScreenshot = {});

  private:
    // Where the two windows open; nullopt: the app's centred, the toy's anywhere (or none).
    std::optional<toywindow::WindowPlacement> placement_;
    std::unique_ptr<backends::SdlWindow> window_;
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<toywindow::ToyWindow> toyWindow_;
    std::unique_ptr<backends::SdlVideoTextures> videoTextures_;
};

// Runs kelvan-app with its window; with --scenario, runs it there. Returns the exit status.
int RunDesktop(const AppOptions& options, std::ostream& errors);

}  // namespace kelvan
