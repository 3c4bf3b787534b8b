/*
 * Pins readLEValue, which builds an unsigned 32-bit value from one to four bytes of a buffer,
 * lowest byte first. One table holds reads that fit, the other reads that must give nullopt.
 * Together they fix the rule: the offset is not negative, the count is 1 to 4, and offset plus
 * count stays within the data.
 */
#include "protocol/LittleEndian.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace kelvan {
namespace {

struct InRangeCase {
    std::vector<std::uint8_t> data;
    // Offset and count are signed, which is what lets the out-of-range table pass negative ones.
    int startOffset;
    int numBytes;
    std::uint32_t expected;
};

void PrintTo(const InRangeCase& c, std::ostream* os) {
    *os << c.numBytes << " bytes at " << c.startOffset << " of " << c.data.size() << " give "
        << c.expected;
}

class ReadLEValueInRange : public testing::TestWithParam<InRangeCase> {};

TEST_P(ReadLEValueInRange, AddsBytesLeastSignificantFirst) {
    const InRangeCase& c = GetParam();
    // The result is an optional, and an empty one never equals a number, so a refused read fails
    // here too.
    EXPECT_EQ(readLEValue(c.data, c.startOffset, c.numBytes), c.expected);
}

// E8 03 gives 232 + 3 * 256 = 1000. Reading two bytes at offset 2 of 17 01 C2 00 gives 194 + 0 *
// 256. One byte at offset 4 of five is the last read that still fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLEValueInRange,
    testing::Values(InRangeCase{{0xE8, 0x03}, 0, 2, 1000},
                    InRangeCase{{0x78, 0x56, 0x34, 0x12}, 0, 4, 0x12345678},
                    // Bytes count as unsigned: no sign extension from a high bit.
                    InRangeCase{{0xFF, 0xFF, 0xFF, 0xFF}, 0, 4, 0xFFFFFFFF},
                    InRangeCase{{0x80}, 0, 1, 0x80},
                    InRangeCase{{0x17, 0x01, 0xC2, 0x00}, 2, 2, 194},
                    InRangeCase{{0x00, 0x01, 0x02, 0x03, 0x04}, 1, 3, 0x030201},
                    InRangeCase{{0x00, 0x01, 0x02, 0x03, 0x04}, 4, 1, 0x04},
                    InRangeCase{{0x91, 0x03, 0x02, 0x01, 0x00, 0x00, 0xAA}, 2, 4, 0x00000102}));

struct OutOfRangeCase {
    const char* why;
    std::vector<std::uint8_t> data;
    int startOffset;
    int numBytes;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
    *os << c.why;
}

class ReadLEValueOutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ReadLEValueOutOfRange, GivesNothing) {
    const OutOfRangeCase& c = GetParam();
    EXPECT_EQ(readLEValue(c.data, c.startOffset, c.numBytes), std::nullopt) << c.why;
}

// The "five bytes" row has enough data, so only the limit on the count can refuse it. The INT_MAX
// and INT_MIN rows try the extremes, where adding offset and count as ints could overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLEValueOutOfRange,
    testing::Values(OutOfRangeCase{"negative offset", {1, 2, 3, 4}, -1, 2},
                    OutOfRangeCase{"most negative offset", {1, 2, 3, 4}, INT_MIN, 1},
                    OutOfRangeCase{"zero bytes", {1, 2, 3, 4}, 0, 0},
                    OutOfRangeCase{"negative count", {1, 2, 3, 4}, 0, -2},
                    OutOfRangeCase{"five bytes", {1, 2, 3, 4, 5}, 0, 5},
                    OutOfRangeCase{"huge count", {1, 2, 3, 4}, 0, INT_MAX},
                    OutOfRangeCase{"runs one past the end", {1, 2, 3, 4}, 1, 4},
                    OutOfRangeCase{"starts at the end", {1, 2, 3, 4}, 4, 1},
                    OutOfRangeCase{"starts far past the end", {1, 2, 3, 4}, INT_MAX, 1},
                    OutOfRangeCase{"empty data", {}, 0, 1},
                    OutOfRangeCase{"short message", {0x0D}, 1, 2}));

}  // namespace
}  // namespace kelvan
