#include "protocol/SetPIDParametersLog.h"

#include <array>
#include <charconv>

namespace kelvan {

namespace {

// At least four lower-case hexadecimal digits, as .NET's "x4" writes them.
void AppendHex4(std::string& line, std::uint32_t value) {
    std::array<char, 8> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    if (length < 4) line.append(4 - length, '0');
    line.append(digits.data(), length);
}

}  // namespace

std::string SetPIDParametersLogLine(std::uint8_t index, std::uint32_t pValue, std::uint32_t iValue,
                                    std::uint32_t dValue) {
    std::string line = "SetPIDParameters index=" + std::to_string(index);
    line += ", pValue=";
    AppendHex4(line, pValue);
    line += ", iValue=";
    AppendHex4(line, iValue);
    line += ", dValue=";
    AppendHex4(line, dValue);
    return line;
}

}  // namespace kelvan
