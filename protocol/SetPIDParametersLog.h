#pragma once

#include <cstdint>
#include <string>

namespace kelvan {

// The device-log line written before SetPIDParameters goes out, gains in lower-case hexadecimal.
std::string SetPIDParametersLogLine(std::uint8_t index, std::uint32_t pValue, std::uint32_t iValue,
                                    std::uint32_t dValue);

}  // namespace kelvan
