#include "protocol/HLS.h"

#include <array>

namespace kelvan {

namespace {

constexpr std::array<std::string_view, HLS_COUNT> kNames{
#define KELVAN_HLS(name) #name,
#include "protocol/HLSList.inc"
#undef KELVAN_HLS
};

}  // namespace

std::optional<std::string_view> HLSName(std::uint8_t id) {
    if (id >= kNames.size()) return std::nullopt;
    return kNames[id];
}

}  // namespace kelvan
