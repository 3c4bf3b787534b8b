#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace kelvan {

// The steps of a scenario file; nullopt, with what went wrong written to errors, when the file
// cannot be read or a line is malformed.
std::optional<std::vector<scenario::Step>> ReadScenarioFile(const std::string& path,
                                                            std::ostream& errors);

}  // namespace kelvan
