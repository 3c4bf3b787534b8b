#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace kelvan::scenario {

// The largest scenario file read, in bytes.
inline constexpr std::size_t kMaxScenarioFileSize = 4 * 1024 * 1024;

// The steps of a scenario file; nullopt, with the file and what is wrong with it written to
// errors, when it is no regular file, cannot be read, is too large or is malformed.
[[nodiscard]] std::optional<std::vector<Step>> ReadScenarioFile(const std::string& path,
                                                                std::ostream& errors);

}  // namespace kelvan::scenario
