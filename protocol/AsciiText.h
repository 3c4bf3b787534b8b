#pragma once

#include <optional>

namespace kelvan {

// Locale-free ASCII helpers: protocol text is ASCII whatever the phone's language.
constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The value 0-15 of a hexadecimal digit of either case.
constexpr std::optional<unsigned> HexDigitValue(char c) {
    const char upper = AsciiUpper(c);
    if (upper >= '0' && upper <= '9') return static_cast<unsigned>(upper - '0');
    if (upper >= 'A' && upper <= 'F') return static_cast<unsigned>(upper - 'A' + 10);
    return std::nullopt;
}

}  // namespace kelvan
