#include "main/wiring/HeadlessApp.h"

#include <fstream>
#include <iostream>

#include "main/wiring/HeadlessSession.h"
#include "main/wiring/ScenarioFile.h"
#include "scenario/AppOptions.h"

namespace kelvan {

int RunHeadless(const AppOptions& options, std::ostream& errors) {
    const auto steps = ReadScenarioFile(options.scenario, errors);
    if (!steps) return 2;
    std::ofstream traceFile;
    if (options.trace != "-") {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            errors << "kelvan-app: cannot write the trace " << options.trace << "\n";
            return 2;
        }
    }
    HeadlessSession session(options, options.trace == "-" ? std::cout : traceFile);
    return session.Run(*steps);
}

}  // namespace kelvan
