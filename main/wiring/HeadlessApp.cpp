#include "main/wiring/HeadlessApp.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "main/wiring/HeadlessSession.h"
#include "scenario/AppOptions.h"
#include "scenario/Scenario.h"

namespace kelvan {

int RunHeadless(const AppOptions& options, std::ostream& errors) {
    std::ifstream scenarioFile(options.scenario);
    if (!scenarioFile) {
        errors << "kelvan-app: cannot read the scenario " << options.scenario << "\n";
        return 2;
    }
    std::stringstream text;
    text << scenarioFile.rdbuf();
    auto parsed = scenario::ParseScenario(text.str());
    if (auto* bad = std::get_if<scenario::ParseError>(&parsed)) {
        errors << "kelvan-app: " << options.scenario << " line " << bad->line << ": "
               << bad->message << "\n";
        return 2;
    }
    std::ofstream traceFile;
    if (options.trace != "-") {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            errors << "kelvan-app: cannot write the trace " << options.trace << "\n";
            return 2;
        }
    }
    HeadlessSession session(options, options.trace == "-" ? std::cout : traceFile);
    return session.Run(std::get<std::vector<scenario::Step>>(parsed));
}

}  // namespace kelvan
