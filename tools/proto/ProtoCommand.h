#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kelvan {

// Runs kelvan-proto with its arguments (without the program name): encodes a command, converts
// a hexadecimal text, decodes a toy message into one JSON line, prints a sequence's durations or
// name. Returns the exit status: 1 for a toy message too short for its layout (the reason goes
// to out as JSON); on any other error prints one line on err, nothing on out, and returns 2.
[[nodiscard]] int RunProto(std::span<const std::string_view> args, std::ostream& out,
                           std::ostream& err);

}  // namespace kelvan
