/*
 * Checks how ReadToyCommand turns the bytes written to the toy into one typed command. The first
 * byte of a packet is the opcode and the rest is laid out by that opcode, with wider numbers low
 * byte first. Good packets go through As, which insists on one alternative of the command variant
 * and hands it back for field checks. Bad packets sit in a table and must give a problem text and
 * no command.
 */
#include "sim/ToyCommandsIn.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace sim::cmd;
using Packet = std::vector<std::uint8_t>;

Reading Read(const Packet& p) {
    return ReadToyCommand(p);
}

// Records a failure when the packet gives no command or one of another type, then returns an empty
// T. The caller's field checks can then still run, where a bare std::get would throw.
template <typename T>
T As(const Packet& p) {
    const Reading reading = Read(p);
    EXPECT_TRUE(reading.command.has_value()) << reading.problem;
    EXPECT_TRUE(reading.command && std::holds_alternative<T>(*reading.command));
    return reading.command && std::holds_alternative<T>(*reading.command)
               ? std::get<T>(*reading.command)
               : T{};
}

TEST(ToyCommandsIn, SpeedAndDirectionAreSignedAndTheReservedBytesSkipped) {
    // 0xC4 is 196, which as a signed byte is 196 - 256 = -60; 0x19 is 25. The three bytes between
    // them hold nonzero values so that reading the wrong one would show.
    const auto c = As<SetDrivingSpeedAndDirection>({0x83, 0xC4, 0x11, 0x22, 0x33, 0x19});
    EXPECT_EQ(c.speed, -60);
    EXPECT_EQ(c.direction, 25);
    EXPECT_EQ(As<SetDrivingSpeed>({0x81, 0x9C}).speed, -100);
}

TEST(ToyCommandsIn, SequenceIdsAndPlaylistsAreLittleEndian) {
    const auto play = As<PlaySequence>({0x17, 0x01, 0xC2, 0x00});
    EXPECT_EQ(play.type, 1);
    EXPECT_EQ(play.id, 194);
    EXPECT_EQ(As<StartAudioPlaylist>({0x10, 0x34, 0x12}).id, 0x1234);
}

TEST(ToyCommandsIn, EnqueueReadsEveryWord) {
    // Each pair is low byte first: 00 8C gives 0x8C00, E8 13 gives 0x13E8 and 00 DC gives 0xDC00.
    const auto c = As<EnqueueSequenceWords>({0x11, 0x00, 0x8C, 0xE8, 0x13, 0x00, 0xDC});
    EXPECT_EQ(c.words, (std::vector<std::uint16_t>{0x8C00, 0x13E8, 0xDC00}));
}

TEST(ToyCommandsIn, AuthenticationCarriesTheRequestAndSixPhoneBytes) {
    const auto c = As<Authenticate>({0x04, 0x01, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45});
    EXPECT_EQ(c.request, 1);
    EXPECT_EQ(c.phone, (PhoneId{0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}));
}

TEST(ToyCommandsIn, LedsComeInTriples) {
    // Each triple is index, intensity, fade, so the nine bytes after the opcode make three LEDs.
    const auto c = As<SetLeds>({0x15, 1, 255, 10, 2, 0, 10, 3, 128, 0});
    ASSERT_EQ(c.leds.size(), 3u);
    EXPECT_EQ(c.leds[2].index, 3);
    EXPECT_EQ(c.leds[2].intensity, 128);
    EXPECT_EQ(c.leds[0].fade, 10);
}

TEST(ToyCommandsIn, PidValuesAreFourBytesEach) {
    // After the index byte, p is 03 02 01 00, or 3 + 2*256 + 1*65536 = 66051.
    const auto c = As<SetPidParameters>(
        {0x90, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00});
    EXPECT_EQ(c.index, 2);
    EXPECT_EQ(c.p, 66051u);
    EXPECT_EQ(c.i, 0u);
    EXPECT_EQ(c.d, 10u);
}

TEST(ToyCommandsIn, AppModeSignalReadsTheShortAndTheLongForm) {
    // One byte after the opcode is the whole signal; with two, the second is the high byte, so 00
    // 01 is 256.
    EXPECT_EQ(As<AppModeSignal>({0x50, 141}).signal, 141);
    EXPECT_EQ(As<AppModeSignal>({0x50, 0x91, 0x00}).signal, 145);
    EXPECT_EQ(As<AppModeSignal>({0x50, 0x00, 0x01}).signal, 256);
}

TEST(ToyCommandsIn, BytesPastTheLayoutAreIgnored) {
    EXPECT_EQ(As<StopSequence>({0x18, 0x27, 0xFF, 0xFF}).mask, 0x27);
    EXPECT_TRUE(std::holds_alternative<RequestBatteryLevel>(*Read({0x22, 0x00}).command));
}

TEST(ToyCommandsIn, ProtocolOpcodesWithoutAModelAreReadAsUnsupported) {
    for (std::uint8_t opcode : {6, 7, 36, 147, 148, 149})
        EXPECT_EQ(As<Unsupported>({opcode}).opcode, opcode);
}

struct BadPacket {
    const char* what;
    Packet bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadPacket& c, std::ostream* os) {
    *os << c.what;
}

class ToyCommandsInRejects : public ::testing::TestWithParam<BadPacket> {};

TEST_P(ToyCommandsInRejects, WithAProblemAndNoCommand) {
    const Reading reading = Read(GetParam().bytes);
    EXPECT_FALSE(reading.command.has_value());
    EXPECT_FALSE(reading.problem.empty());
}

// Lists of words or LEDs must divide evenly: a whole item followed by part of another rejects the
// entire packet, unlike the spare bytes after a fixed layout. The names become test name suffixes,
// so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Packets, ToyCommandsInRejects,
    ::testing::Values(BadPacket{"Empty", {}}, BadPacket{"UnknownOpcode", {0x0C}},
                      BadPacket{"UnknownHighOpcode", {0xFF, 0x01}},
                      BadPacket{"PlaySequenceWithoutIdHighByte", {0x17, 0x01, 0xC2}},
                      BadPacket{"SpeedAndDirectionCut", {0x83, 0x10, 0x00, 0x00, 0x00}},
                      BadPacket{"AuthenticationCut", {0x04, 0x01, 0xAB, 0xCD}},
                      BadPacket{"EnqueueWithoutWord", {0x11}},
                      BadPacket{"EnqueueHalfWord", {0x11, 0x00, 0x8C, 0xE8}},
                      BadPacket{"LedTripleIncomplete", {0x15, 1, 255}},
                      BadPacket{"LedsTrailingByte", {0x15, 1, 255, 10, 2}},
                      BadPacket{"PidCut", {0x90, 0x01, 0x00}},
                      BadPacket{"AppModeWithoutSignal", {0x50}},
                      BadPacket{"StopWithoutMask", {0x18}},
                      BadPacket{"PlaylistWithoutHighByte", {0x10, 0x01}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
