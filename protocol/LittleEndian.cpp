#include "protocol/LittleEndian.h"

#include <cstddef>

namespace kelvan {

std::optional<std::uint32_t> readLEValue(std::span<const std::uint8_t> data, int startOffset,
                                         int numBytes) {
    if (startOffset < 0 || numBytes < 1 || numBytes > 4) return std::nullopt;
    const auto start = static_cast<std::size_t>(startOffset);
    const auto count = static_cast<std::size_t>(numBytes);
    if (start > data.size() || count > data.size() - start) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value |= static_cast<std::uint32_t>(data[start + i]) << (8 * i);
    }
    return value;
}

}  // namespace kelvan
