#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include "main/AppOptions.h"
#include "scenario/Scenario.h"

// What the benchmarks need to bring the whole app to a scene: a sink for its trace, a fresh data
// folder and the e2e scenarios, whole or cut short.
namespace kelvan::bench {

// Drops the trace: the benchmarks time the app, not the writing of its trace.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// An empty data folder at dir, whatever a run before left there.
inline std::filesystem::path FreshDataDir(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A headless app that starts as on a first launch, its data in dir.
inline AppOptions FreshHeadlessOptions(const std::filesystem::path& dir) {
    AppOptions options;
    options.headless = true;
    options.dataDir = FreshDataDir(dir).string();
    return options;
}

// The text of one of the e2e scenarios.
inline std::string ScenarioText(const std::string& name) {
    std::ifstream file(std::string(KELVAN_E2E_SCENARIOS) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of the scenario up to and including the first that holds the marker, then more.
inline std::string ScenarioTextUpTo(const std::string& name, const std::string& marker,
                                    const std::string& more = {}) {
    std::istringstream all(ScenarioText(name));
    std::string text;
    for (std::string line; std::getline(all, line);) {
        text += line + "\n";
        if (line.find(marker) != std::string::npos) break;
    }
    return text + more;
}

// The steps of a scenario text the benchmarks wrote themselves, so it always parses.
inline std::vector<scenario::Step> Steps(const std::string& text) {
    return std::get<std::vector<scenario::Step>>(scenario::ParseScenario(text));
}

inline std::vector<scenario::Step> StepsUpTo(const std::string& name, const std::string& marker,
                                             const std::string& more = {}) {
    return Steps(ScenarioTextUpTo(name, marker, more));
}

}  // namespace kelvan::bench
