/*
 * Checks a typed command and words the reason when it is refused.
 */
#include "console/HexCommand.h"

#include "protocol/AsciiText.h"

namespace kelvan {

std::optional<std::string> HexCommandRefusal(std::string_view text) {
    if (text.empty()) return "Nothing to send: type at least one byte (two digits)";
    // Digits are checked before the count, so "12G" is refused for character 3, counted from 1,
    // not for its length.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!HexDigitValue(text[i]))
            return "Not sent: character " + std::to_string(i + 1) + " is not a hexadecimal digit";
    if (text.size() % 2 != 0)
        return "Not sent: " + std::to_string(text.size()) +
               " digits are not whole bytes; a byte takes two digits";
    return std::nullopt;
}

}  // namespace kelvan
