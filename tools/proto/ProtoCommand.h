#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kelvan {

// Runs kelvan-proto with its arguments (without the program name): encodes a command, converts
// a hexadecimal text, prints a sequence's durations or name. Returns the exit status; on an
// error prints one line on err, nothing on out, and returns 2.
int RunProto(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace kelvan
