#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvan {

// Whether a command typed on the console's keypad can be sent as it stands: whole bytes of
// hexadecimal digits, two per byte. An odd count is refused, not padded: a lone last digit
// could mean either half of a byte. Nothing when it can be sent, else why not.
std::optional<std::string> HexCommandRefusal(std::string_view text);

}  // namespace kelvan
