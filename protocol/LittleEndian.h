#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvan {

// The unsigned little-endian value of numBytes (1-4) bytes from startOffset, or nothing when the
// range is not inside data. Inline: the message decoder calls it for every field, and inlined
// the checks fold into the caller's.
inline std::optional<std::uint32_t> readLEValue(std::span<const std::uint8_t> data, int startOffset,
                                                int numBytes) {
    if (startOffset < 0 || numBytes < 1 || numBytes > 4) return std::nullopt;
    const auto start = static_cast<std::size_t>(startOffset);
    const auto count = static_cast<std::size_t>(numBytes);
    if (start > data.size() || count > data.size() - start) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(data[start + i]) << (8 * i);
    return value;
}

}  // namespace kelvan
