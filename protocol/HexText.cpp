#include "protocol/HexText.h"

#include "protocol/AsciiText.h"

namespace kelvan {

std::vector<std::uint8_t> HexTextToBytes(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && AsciiUpper(text[1]) == 'X') text.remove_prefix(2);

    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) / 2);
    bool highHalfPending = true;
    for (const char c : text) {
        const auto digit = HexDigitValue(c);
        if (!digit) continue;
        if (highHalfPending) {
            bytes.push_back(static_cast<std::uint8_t>(*digit << 4));
        } else {
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | *digit);
        }
        highHalfPending = !highHalfPending;
    }
    return bytes;
}

std::string FormatHexBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    if (bytes.empty()) return text;
    text.reserve(bytes.size() * 3 - 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text.push_back(' ');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace kelvan
