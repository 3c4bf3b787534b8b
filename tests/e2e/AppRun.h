#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Trace.h"
#include "tests/support/TempFolder.h"

namespace e2e {

// One run of kelvan-app through a scenario: its exit status, its trace and its standard error.
struct AppRun {
    int status = -1;
    Trace trace;
    std::string errors;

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
