#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kelvan {

// The unsigned little-endian value of numBytes (1-4) bytes from startOffset, or nothing when the
// range is not inside data.
std::optional<std::uint32_t> readLEValue(std::span<const std::uint8_t> data, int startOffset,
                                         int numBytes);

}  // namespace kelvan
