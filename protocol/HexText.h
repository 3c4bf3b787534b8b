#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvan {

// The packet written as hexadecimal text: an optional leading "0x", then digits packed two per
// byte, high half first; every other character is skipped and an odd last digit is a high half.
std::vector<std::uint8_t> HexTextToBytes(std::string_view text);

// The bytes as upper-case two-digit hexadecimal separated by single spaces ("17 01 C2 00").
std::string FormatHexBytes(std::span<const std::uint8_t> bytes);

}  // namespace kelvan
