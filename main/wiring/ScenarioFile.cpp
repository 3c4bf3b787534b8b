#include "main/wiring/ScenarioFile.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace kelvan {

std::optional<std::vector<scenario::Step>> ReadScenarioFile(const std::string& path,
                                                            std::ostream& errors) {
    std::ifstream file(path);
    if (!file) {
        errors << "kelvan-app: cannot read the scenario " << path << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = scenario::ParseScenario(text.str());
    if (auto* bad = std::get_if<scenario::ParseError>(&parsed)) {
        errors << "kelvan-app: " << path << " line " << bad->line << ": " << bad->message << "\n";
        return std::nullopt;
    }
    return std::get<std::vector<scenario::Step>>(std::move(parsed));
}

}  // namespace kelvan
