#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/bluez/FakeBluezBus.h"

namespace blueztest {

// One of the two ways the central writes to the toy: the socket BlueZ hands out by
// AcquireWrite, or one WriteValue call per write when the fake offers no socket.
struct WritePath {
    const char* name;
    bool acquireOffered;
};

inline void PrintTo(const WritePath& path, std::ostream* out) {
    *out << path.name;
}

inline auto BothWritePaths() {
    return ::testing::Values(WritePath{"AcquiredSocket", true}, WritePath{"WriteValue", false});
}

inline std::string WritePathName(const ::testing::TestParamInfo<WritePath>& info) {
    return info.param.name;
}

inline void OfferWritePath(FakeBluezBus& bus, const WritePath& path) {
    bus.control()
        .callMethod("OfferAcquireWrite")
        .onInterface("org.kelvan.FakeBluez1")
        .withArguments(path.acquireOffered);
}

// A drive command with the number in its speed and direction, which the toy simply obeys.
inline std::vector<std::uint8_t> Numbered(int i) {
    return {0x83, static_cast<std::uint8_t>(i), 0, 0, 0, static_cast<std::uint8_t>(i >> 8)};
}

}  // namespace blueztest
