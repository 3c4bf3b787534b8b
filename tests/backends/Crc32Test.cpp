#include "backends/desktop/Crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace backends {
namespace {

struct Crc32Case {
    const char* name;
    std::string bytes;
    std::uint32_t crc;
};

void PrintTo(const Crc32Case& testCase, std::ostream* os) {
    *os << testCase.name;
}

class Crc32Test : public ::testing::TestWithParam<Crc32Case> {};

// Published check values of the zlib CRC-32.
TEST_P(Crc32Test, MatchesTheZlibCheckValue) {
    EXPECT_EQ(Crc32(GetParam().bytes), GetParam().crc);
}

INSTANTIATE_TEST_SUITE_P(
    KnownValues, Crc32Test,
    ::testing::Values(Crc32Case{"Empty", "", 0x00000000u}, Crc32Case{"OneLetter", "a", 0xE8B7BE43u},
                      Crc32Case{"Digits", "123456789", 0xCBF43926u},
                      Crc32Case{"Sentence", "The quick brown fox jumps over the lazy dog",
                                0x414FA339u},
                      Crc32Case{"ZeroBytes", std::string(32, '\0'), 0x190A55ADu},
                      Crc32Case{"AllOnesBytes", std::string(32, '\xff'), 0xFF6CAB0Bu}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace backends
