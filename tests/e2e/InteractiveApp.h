#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "Trace.h"

namespace kelvan {
class AppSession;
}
namespace engine {
class Engine;
}

namespace e2e {

// The whole app in this process, headless with the virtual toy, given its scenario steps a few
// at a time: a test reads the trace between them and picks the next step from what it says
// (which option button a question's right answer is on).
class InteractiveApp {
  public:
    explicit InteractiveApp(const std::filesystem::path& dataDir);
    ~InteractiveApp();
    InteractiveApp(const InteractiveApp&) = delete;
    InteractiveApp& operator=(const InteractiveApp&) = delete;

    // Runs JSON Lines steps: 0 when every one passed, 1 at the first that failed, -1 when the
    // text is no scenario.
    int Run(std::string_view jsonl);
    // Runs the steps of a file of tests/e2e/scenarios.
    int RunFile(const std::string& scenario);
    // The trace so far.
    Trace Traced() const { return Trace::FromText(trace_.str()); }
    std::string Dump() const { return trace_.str(); }
    engine::Engine& engine();

  private:
    std::ostringstream trace_;
    std::unique_ptr<kelvan::AppSession> session_;
};

// The name of the option button that the last shown question's right answer is on
// ("OnOptionButtonClicked2"), or "" when no question has been shown.
std::string RightOptionButton(const Trace& trace);
// The name of an option button that the last question's right answer is not on, or "".
std::string WrongOptionButton(const Trace& trace);

}  // namespace e2e
