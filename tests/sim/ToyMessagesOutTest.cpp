/*
 * Checks the exact bytes of the messages the toy sends to the app. Most builders are covered by a
 * table that pairs the built packet with the expected one, opcode first and wider numbers low byte
 * first. The motion sample is checked by field position instead. Texts are cut into chunks that
 * each repeat the opcode, with a single zero byte marking the end, and are put together again here
 * to compare.
 */
#include "sim/ToyMessagesOut.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace sim::out;
using kelvan::BLECodes::GuardModeAlarmState;
using kelvan::BLECodes::SpecialMode;
using kelvan::BLECodes::SpecialModeState;
using kelvan::BLECodes::toy2AppOpcodes;
using sim::Bytes;

// The builder has already run when a case is stored, so the test body only compares two byte
// lists.
struct Built {
    const char* what;
    Bytes bytes;
    Bytes expected;
};

void PrintTo(const Built& c, std::ostream* os) {
    *os << c.what;
}

class ToyMessagesOut : public ::testing::TestWithParam<Built> {};

TEST_P(ToyMessagesOut, HasTheExactBytes) {
    EXPECT_EQ(GetParam().bytes, GetParam().expected);
}

// Signed values go out as two's complement bytes: speed -10 is 256 - 10 = 246, or 0xF6. Sequence
// id 194 is C2 00 and 0x03E8 is E8 03. The suffix function uses the case name, which must be
// unique within the table.
INSTANTIATE_TEST_SUITE_P(
    Messages, ToyMessagesOut,
    ::testing::Values(
        Built{"GestureHit", GestureState(0x40, 0x00), {0x02, 0x40, 0x00}},
        Built{"ButtonDocked", ButtonState(0x0002), {0x03, 0x02, 0x00}},
        Built{"ButtonHighByte", ButtonState(0x0102), {0x03, 0x02, 0x01}},
        Built{"Accepted", AuthenticationStatus(1), {0x04, 0x01}},
        Built{"BothReceivers", InfraredState(true, true), {0x05, 0x70, 0, 0, 0x70, 0, 0}},
        Built{"RightReceiverOnly", InfraredState(false, true), {0x05, 0, 0, 0, 0x70, 0, 0}},
        Built{"NoReceiver", InfraredState(false, false), {0x05, 0, 0, 0, 0, 0, 0}},
        Built{"ChaseStopped",
              SpecialModeReport(SpecialMode::CHASE, SpecialModeState::STOPPED),
              {0x08, 0x01, 0x00}},
        Built{"GuardStarted",
              SpecialModeReport(SpecialMode::GUARD_MODE, SpecialModeState::STARTED),
              {0x08, 0x03, 0x01}},
        Built{"Squeak", SqueakLevel(4), {0x0D, 0x04}},
        Built{"NegativeSpeed", DrivingSpeed(-10), {0x0E, 0xF6}},
        Built{"Direction", DrivingDirection(100), {0x0F, 0x64}},
        Built{"QueueFreeSpace", SequenceQueueFreeSpace(29), {0x13, 29}},
        Built{"SequenceEnded", SequenceEnded(1, 194), {0x17, 0x01, 0xC2, 0x00}},
        Built{"SequenceEndedWideId", SequenceEnded(4, 0x03E8), {0x17, 0x04, 0xE8, 0x03}},
        Built{"Volume", ToyVolume(180), {0x20, 180}},
        Built{"Battery", BatteryLevel(80), {0x22, 80}},
        Built{"Firmware", FirmwareVersion(23), {0x23, 23}},
        Built{"AlarmSounding", GuardModeAlarm(GuardModeAlarmState::SOUNDING), {0x24, 0x01}},
        Built{"Pid",
              PidParameters(2, 66051, 0, 10),
              {0x91, 0x02, 0x03, 0x02, 0x01, 0x00, 0, 0, 0, 0, 0x0A, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ToyMessagesOutImu, IsSeventeenBytesInItsOrder) {
    // The layout adds up to 1 opcode byte, 4 of timestamp, 6 of accel and 6 of gyro, 17 in all.
    // That puts accel[2] at bytes 9 and 10 and gyro[0] at 11 and 12; the chosen values would
    // expose a swapped byte order or a shifted field.
    ImuSample sample;
    sample.timestampMs = 0x01020304;
    sample.accel[2] = 0x1000;
    sample.gyro[0] = 0xFFFF;
    const Bytes bytes = RawImuData(sample);
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ((Bytes{bytes[1], bytes[2], bytes[3], bytes[4]}), (Bytes{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ((Bytes{bytes[9], bytes[10]}), (Bytes{0x00, 0x10}));
    EXPECT_EQ((Bytes{bytes[11], bytes[12]}), (Bytes{0xFF, 0xFF}));
}

// The text back from its chunks, as the app reassembles it.
std::string Reassemble(const std::vector<Bytes>& chunks) {
    std::string text;
    // The first byte of every chunk is the opcode and not part of the text.
    for (const Bytes& c : chunks)
        text.append(c.begin() + 1, c.end());
    return text;
}

TEST(ToyMessagesOutText, ChunksFitANotificationAndOnlyTheLastEndsWithZero) {
    const std::string text = "Kelvan virtual toy, firmware 23, battery 80%";
    const auto chunks = TextChunks(toy2AppOpcodes::LOG_STRING, text);
    // The text's 44 characters and the closing zero make 45 payload bytes; adding kTextChunkBytes
    // - 1 before the division rounds the chunk count up.
    ASSERT_EQ(chunks.size(), (text.size() + 1 + kTextChunkBytes - 1) / kTextChunkBytes);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i][0], 82);
        EXPECT_LE(chunks[i].size(), kTextChunkBytes + 1);
        // Comparing the two truth values checks both directions at once: the last chunk must end
        // with zero and no earlier one may.
        EXPECT_EQ(chunks[i].back() == 0, i + 1 == chunks.size()) << "chunk " << i;
    }
    // Adding the character '\0' appends a real zero byte, where the literal "\0" would append
    // nothing.
    EXPECT_EQ(Reassemble(chunks), text + '\0');
}

TEST(ToyMessagesOutText, ATextFillingWholeChunksGetsAZeroChunkOfItsOwn) {
    // The text leaves no room for the zero in the first chunk, so a second one carries only the
    // opcode and the zero.
    const std::string text(kTextChunkBytes, 'x');
    const auto chunks = TextChunks(toy2AppOpcodes::DEBUG_STRING, text);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1], (Bytes{81, 0}));
}

TEST(ToyMessagesOutText, AnEmptyTextIsJustTheZero) {
    // One message still goes out, so a receiver waiting for the closing zero gets it.
    EXPECT_EQ(TextChunks(toy2AppOpcodes::ERROR_STRING, ""), (std::vector<Bytes>{{83, 0}}));
}

}  // namespace
