#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "protocol/AuthenticationID.h"
#include "protocol/BLECodes.h"
#include "protocol/Commands.h"

namespace kelvan {
namespace {

using BLECodes::AuthenticationRequestType;
using testing::ElementsAreArray;

std::uint8_t Request(AuthenticationRequestType type) {
    return static_cast<std::uint8_t>(type);
}

TEST(AuthenticationTest, RequestCarriesTheIdsTwelveDigitsAsSixBytes) {
    const auto packet = Commands::SendAuthenticationRequest(
        Request(AuthenticationRequestType::REQUEST_AUTHENTICATION), "a1b2c3d4e5f6");
    EXPECT_THAT(packet, ElementsAreArray({0x04, 0x01, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}));
}

TEST(AuthenticationTest, CheckAskedWithTheSameIdDiffersOnlyInTheRequestByte) {
    const auto check = Commands::SendAuthenticationRequest(
        Request(AuthenticationRequestType::CHECK_IF_ALREADY_AUTHENTICATED), "0123456789AB");
    EXPECT_THAT(check, ElementsAreArray({0x04, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
}

TEST(AuthenticationTest, RequestByteAboveNineKeepsBothDigits) {
    EXPECT_THAT(Commands::SendAuthenticationRequest(0x1F, "00"), ElementsAreArray({4, 0x1F, 0}));
}

TEST(AuthenticationTest, NonHexadecimalCharactersOfTheIdAreSkipped) {
    // An identifier with letters past F loses them, so the packet shrinks with it.
    EXPECT_THAT(Commands::SendAuthenticationRequest(1, "zz12-3x"),
                ElementsAreArray({4, 1, 0x12, 0x30}));
}

TEST(AuthenticationTest, EmptyIdSendsOnlyOpcodeAndRequest) {
    EXPECT_THAT(Commands::SendAuthenticationRequest(1, ""), ElementsAreArray({4, 1}));
}

struct DeviceIdCase {
    std::string deviceId;
    std::string authenticationId;
};

void PrintTo(const DeviceIdCase& c, std::ostream* os) {
    *os << '"' << c.deviceId << '"';
}

class MakeAuthenticationIDTest : public testing::TestWithParam<DeviceIdCase> {};

TEST_P(MakeAuthenticationIDTest, DropsDashesAndKeepsTwelveCharacters) {
    EXPECT_EQ(MakeAuthenticationID(GetParam().deviceId), GetParam().authenticationId);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeAuthenticationIDTest,
                         testing::Values(DeviceIdCase{"6f1c2a9e-47b3-4d0e-9a55-0c3e7f1b2d44",
                                                      "6f1c2a9e47b3"},
                                         DeviceIdCase{"0123456789abcdef", "0123456789ab"},
                                         DeviceIdCase{"--01-23--45-67-89-ab-cd", "0123456789ab"},
                                         DeviceIdCase{"0123456789ab", "0123456789ab"},
                                         DeviceIdCase{"12-34", "1234"}, DeviceIdCase{"", ""}));

struct DerivedCase {
    const char* name;
    std::string deviceId;
    std::string authenticationId;
    AuthenticationIDSource source;
};

void PrintTo(const DerivedCase& c, std::ostream* os) {
    *os << '"' << c.deviceId << '"';
}

class DeriveAuthenticationIDTest : public testing::TestWithParam<DerivedCase> {};

// Always twelve hexadecimal digits, so the request always carries six bytes.
TEST_P(DeriveAuthenticationIDTest, GivesTwelveHexadecimalDigits) {
    const DerivedAuthenticationID derived = DeriveAuthenticationID(GetParam().deviceId);
    EXPECT_EQ(derived.id, GetParam().authenticationId);
    EXPECT_EQ(derived.source, GetParam().source);
    EXPECT_EQ(Commands::SendAuthenticationRequest(1, derived.id).size(), 8u);
}

// A hexadecimal identifier keeps the bytes every earlier run sent, so toys that accepted the
// phone still do; any other text is hashed (the values pin the hash down for good).
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveAuthenticationIDTest,
    testing::Values(
        DerivedCase{"Uuid", "6f1c2a9e-47b3-4d0e-9a55-0c3e7f1b2d44", "6f1c2a9e47b3",
                    AuthenticationIDSource::DeviceDigits},
        DerivedCase{"UpperCase", "6F1C2A9E-47B3-4D0E", "6F1C2A9E47B3",
                    AuthenticationIDSource::DeviceDigits},
        DerivedCase{"OnlyTheFirstTwelveCount", "0123456789ab-not-hex", "0123456789ab",
                    AuthenticationIDSource::DeviceDigits},
        DerivedCase{"Short", "ab-cd", "abcd00000000", AuthenticationIDSource::PaddedDeviceDigits},
        DerivedCase{"Empty", "", "000000000000", AuthenticationIDSource::PaddedDeviceDigits},
        DerivedCase{"Name", "my-laptop-01", "d3a878b40d32", AuthenticationIDSource::Hash},
        DerivedCase{"NameWithTheSameStart", "my-laptop-02", "d2a878b40b7f",
                    AuthenticationIDSource::Hash},
        DerivedCase{"NonAscii", "t\xC3\xA9l\xC3\xA9phone", "ea3f5fb4e13b",
                    AuthenticationIDSource::Hash}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeriveAuthenticationID, DifferentNamesGiveDifferentIds) {
    EXPECT_NE(DeriveAuthenticationID("kitchen-tablet").id,
              DeriveAuthenticationID("kitchen-tablet2").id);
    EXPECT_EQ(DeriveAuthenticationID("kitchen-tablet").id,
              DeriveAuthenticationID("kitchen-tablet").id);
}

}  // namespace
}  // namespace kelvan
