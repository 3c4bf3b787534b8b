#pragma once

#include <filesystem>

#include <string>
#include <vector>
#include "tests/support/TempFolder.h"

namespace e2e {

// One run of kelvan-app through a scenario: its exit status and its trace lines.
struct AppRun {
    int status = -1;
    std::vector<std::string> trace;
    std::string errors;

    // Whether the trace holds lines containing each fragment, in this order (others may lie
    // between them).
    bool HasInOrder(const std::vector<std::string>& fragments) const;
    // How many trace lines contain the fragment.
    int Count(const std::string& fragment) const;
    // The app time of the first line containing the fragment, or -1.
    double TimeOf(const std::string& fragment, std::size_t after = 0) const;
    std::size_t IndexOf(const std::string& fragment, std::size_t from = 0) const;
    std::string Dump() const;
};

// Runs the scenario file (from tests/e2e/scenarios) headless with the data folder given.
AppRun RunScenario(const std::string& scenario, const std::filesystem::path& dataDir,
                   const std::vector<std::string>& extraArgs = {});

// The same in the app's window, on SDL's dummy video and audio drivers.
AppRun RunScenarioInWindow(const std::string& scenario, const std::filesystem::path& dataDir,
                           const std::vector<std::string>& extraArgs = {});

// A fresh, empty data folder for a test, removed when it goes away.
using DataDir = testsupport::TempFolder;

}  // namespace e2e
