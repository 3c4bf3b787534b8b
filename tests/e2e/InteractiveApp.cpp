#include "InteractiveApp.h"

#include <fstream>
#include <variant>
#include <vector>

#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "scenario/Scenario.h"

namespace e2e {

namespace {

constexpr int kOptions = 4;

// The option index of the last "impression" line, or -1.
int LastRightOption(const Trace& trace) {
    for (std::size_t i = trace.size(); i-- > 0;) {
        const nlohmann::json& line = trace[i];
        if (!line.is_object() || !line.contains("impression")) continue;
        const auto option = line.find("option");
        if (option == line.end() || !option->is_number_integer()) return -1;
        const int index = option->get<int>();
        return index >= 0 && index < kOptions ? index : -1;
    }
    return -1;
}

std::string OptionButton(int index) {
    return "OnOptionButtonClicked" + std::to_string(index);
}

}  // namespace

InteractiveApp::InteractiveApp(const std::filesystem::path& dataDir) {
    kelvan::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    session_ = std::make_unique<kelvan::AppSession>(options, trace_);
}

InteractiveApp::~InteractiveApp() = default;

int InteractiveApp::Run(std::string_view jsonl) {
    auto steps = kelvan::scenario::ParseScenario(jsonl);
    if (!std::holds_alternative<std::vector<kelvan::scenario::Step>>(steps)) return -1;
    return session_->Run(std::get<std::vector<kelvan::scenario::Step>>(steps));
}

int InteractiveApp::RunFile(const std::string& scenario) {
    std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/" + scenario);
    std::string text;
    for (std::string line; std::getline(file, line);)
        text += line + "\n";
    return Run(text);
}

engine::Engine& InteractiveApp::engine() {
    return session_->engine();
}

std::string RightOptionButton(const Trace& trace) {
    const int right = LastRightOption(trace);
    return right < 0 ? std::string() : OptionButton(right);
}

std::string WrongOptionButton(const Trace& trace) {
    const int right = LastRightOption(trace);
    return right < 0 ? std::string() : OptionButton((right + 1) % kOptions);
}

}  // namespace e2e
