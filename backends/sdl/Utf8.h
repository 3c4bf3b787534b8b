#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace backends {

// Reading UTF-8 text for layout and drawing: broken bytes count as characters of their own
// instead of failing, since label texts come from files.
namespace utf8 {

// The length of the sequence starting with this byte; a stray byte counts as one.
inline std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// The code point of the sequence of this length at this place; a stray byte is itself.
inline char32_t DecodeAt(std::string_view s, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    switch (length) {
        case 2:
            return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        case 3:
            return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        case 4:
            return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
                   (byte(3) & 0x3Fu);
        default:
            return byte(0);
    }
}

// Calls f(code point, its bytes) for each character in order.
template <typename F>
void ForEachCharacter(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        f(DecodeAt(s, i, n), s.substr(i, n));
        i += n;
    }
}

inline std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    ForEachCharacter(s, [&](char32_t c, std::string_view) { out.push_back(c); });
    return out;
}

}  // namespace utf8

}  // namespace backends
