/*
 * Pins both directions of the hex text conversion. HexTextToBytes is lenient: it drops one leading
 * 0x or 0X, skips characters that are not hex digits and packs what remains two digits per byte.
 * FormatHexBytes writes a single fixed form, which the parser must turn back into the same bytes.
 */
#include "protocol/HexText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvan {
namespace {

using testing::ElementsAreArray;

struct HexTextCase {
    const char* why;
    std::string text;
    std::vector<std::uint8_t> bytes;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a parameter;
// without it a failing case would be listed as a raw byte dump.
void PrintTo(const HexTextCase& c, std::ostream* os) {
    *os << c.why;
}

class HexTextToBytesTest : public testing::TestWithParam<HexTextCase> {};

TEST_P(HexTextToBytesTest, PacksTheDigitsTwoPerByte) {
    const HexTextCase& c = GetParam();
    EXPECT_THAT(HexTextToBytes(c.text), ElementsAreArray(c.bytes)) << c.why << ": " << c.text;
}

// Skipping happens before pairing. "040X01" leaves the digits 0 4 0 0 1, which pack to 04 00 and a
// last 1 in the high half, 10. A leading space hides the prefix, so " 0x0401" keeps its first 0
// and gives 00 40 10. The non-ASCII literal is split in two because a hex escape would otherwise
// swallow the 1 after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexTextToBytesTest,
    testing::Values(HexTextCase{"dash between bytes", "04-01", {0x04, 0x01}},
                    HexTextCase{"lower-case prefix", "0x0401", {0x04, 0x01}},
                    HexTextCase{"upper-case prefix", "0X0401", {0x04, 0x01}},
                    HexTextCase{"odd last digit is a high half", "ABC", {0xAB, 0xC0}},
                    HexTextCase{"lower-case digits", "abc", {0xAB, 0xC0}},
                    HexTextCase{"mixed case", "aBcDeF", {0xAB, 0xCD, 0xEF}},
                    HexTextCase{"single digit", "7", {0x70}},
                    HexTextCase{
                        "separators of every kind", "12 34:56-78", {0x12, 0x34, 0x56, 0x78}},
                    HexTextCase{"digits pair across separators", "1-2-3-4", {0x12, 0x34}},
                    HexTextCase{"x inside the text is skipped", "040X01", {0x04, 0x00, 0x10}},
                    HexTextCase{"prefix only at the very start", " 0x0401", {0x00, 0x40, 0x10}},
                    HexTextCase{"prefix dropped once", "0x0x01", {0x00, 0x10}},
                    HexTextCase{"non-hex letters skipped", "G1H2", {0x12}},
                    HexTextCase{"non-ASCII bytes skipped",
                                "0\xC3\xA9"
                                "1",
                                {0x01}},
                    HexTextCase{"authentication request with twelve digits",
                                "04-00A1B2C3D4E5F6",
                                {0x04, 0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}},
                    HexTextCase{"empty text", "", {}}, HexTextCase{"prefix alone", "0x", {}},
                    HexTextCase{"no digits", "-- ::", {}},
                    HexTextCase{"a lone zero is a digit, not a prefix", "0", {0x00}}));

TEST(HexTextTest, FourteenByteCommandRoundTrips) {
    const std::vector<std::uint8_t> bytes{0x90, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0xFF};
    // The round trip relies on two digits per byte: were 0x0A written as a bare A, each later
    // digit would slide by half a byte.
    EXPECT_THAT(HexTextToBytes(FormatHexBytes(bytes)), ElementsAreArray(bytes));
}

TEST(HexTextTest, FormatsUpperCaseTwoDigitBytesSeparatedBySpaces) {
    EXPECT_EQ(FormatHexBytes(std::vector<std::uint8_t>{0x17, 0x01, 0xC2, 0x00}), "17 01 C2 00");
    EXPECT_EQ(FormatHexBytes(std::vector<std::uint8_t>{0x0A}), "0A");
    EXPECT_EQ(FormatHexBytes(std::vector<std::uint8_t>{0xFF, 0x10, 0xab}), "FF 10 AB");
    EXPECT_EQ(FormatHexBytes({}), "");
}

}  // namespace
}  // namespace kelvan
