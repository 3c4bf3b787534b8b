#include "main/wiring/HeadlessApp.h"

#include <optional>

#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "scenario/ExitStatus.h"
#include "scenario/ScenarioFile.h"
#include "scenario/TraceFile.h"

namespace kelvan {

int RunHeadless(const AppOptions& options, std::ostream& errors) {
    const auto steps = scenario::ReadScenarioFile(options.scenario, errors);
    if (!steps) return scenario::kMalformed;
    scenario::TraceFile trace;
    if (!trace.Open(options.trace, errors)) return scenario::kOutputNotWritten;
    std::optional<AppSession> session(std::in_place, options, trace.stream());
    const int status = session->Run(*steps);
    // The session may still write while it goes.
    session.reset();
    if (!trace.Close(errors)) return scenario::kOutputNotWritten;
    return status;
}

}  // namespace kelvan
