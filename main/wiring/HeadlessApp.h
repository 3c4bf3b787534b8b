#pragma once

#include <iosfwd>

namespace kelvan {

struct AppOptions;

// Runs the whole app without a window, with the virtual toy, through a scenario file, writing
// the trace. Returns the exit status (scenario/ExitStatus.h): 0 every step passed, 1 a step
// failed, 2 a bad scenario, 3 the trace not written in full (said on errors).
int RunHeadless(const AppOptions& options, std::ostream& errors);

}  // namespace kelvan
