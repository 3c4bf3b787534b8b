#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvan {

// The toy's high-level sequences (motion, lights and sound); each value is the sequence's id.
enum class HLS : std::uint8_t {
#define KELVAN_HLS(name) name,
#include "protocol/HLSList.inc"
#undef KELVAN_HLS
};

inline constexpr std::size_t HLS_COUNT = 0
#define KELVAN_HLS(name) +1
#include "protocol/HLSList.inc"
#undef KELVAN_HLS
    ;

constexpr std::uint8_t Id(HLS sequence) {
    return static_cast<std::uint8_t>(sequence);
}

// The sequence's enumerator name, or nothing for an id past the last sequence.
std::optional<std::string_view> HLSName(std::uint8_t id);

}  // namespace kelvan
