#pragma once

#include <functional>

namespace kelvan {

// Runs the program so that an uncaught exception or a fatal signal is logged at the exception
// level, the exception mail (when its service is registered) gets a few seconds to go, and the
// program then ends as it would have: std::abort, or the signal's default action.
int RunReportingCrashes(const std::function<int()>& run);

}  // namespace kelvan
