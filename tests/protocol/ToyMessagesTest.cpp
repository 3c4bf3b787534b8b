/*
 * Pins Parse, which turns one raw message from the toy into a ToyMessage variant. The first byte
 * picks the layout, and the fields follow at fixed offsets, with multi-byte values low byte first.
 * A message shorter than its layout gives TooShort, an opcode without a layout gives Undecoded,
 * and the three text opcodes give a TextChunk that points into the message. Tables check the
 * decoded values and flags; sweeps over lengths and opcodes and a run of random messages check the
 * rules between them.
 */
#include "protocol/ToyMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "protocol/HexText.h"

namespace kelvan::ToyMessages {
namespace {

using BLECodes::GuardModeAlarmState;
using BLECodes::SequenceType;
using BLECodes::SpecialMode;
using BLECodes::SpecialModeState;
using BLECodes::toy2AppOpcodes;

struct LayoutCase {
    std::string hex;
    // Decoded by hand from the hex. Speed and direction are signed bytes, so 0E F6 means 246 - 256
    // = -10, while other single bytes are unsigned, as in 22 64 for 100.
    ToyMessage expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.hex;
}

class ParseLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ParseLayout, DecodesEveryFieldAtItsOffset) {
    // Its own exact-size buffer, so that the sanitizer catches a read past its end.
    const std::vector<std::uint8_t> message = HexTextToBytes(GetParam().hex);
    EXPECT_EQ(Parse(message), GetParam().expected);
}

// Runs the same table with three bytes appended, so extra data must neither change a field nor be
// refused: 04 01 EE 01 FF still gives status 1.
TEST_P(ParseLayout, IgnoresBytesAfterTheLayout) {
    std::vector<std::uint8_t> message = HexTextToBytes(GetParam().hex);
    message.insert(message.end(), {0xEE, 0x01, 0xFF});
    EXPECT_EQ(Parse(message), GetParam().expected);
}

// Values differ byte by byte, so a field read at the wrong offset or byte order shows.
INSTANTIATE_TEST_SUITE_P(
    EveryOpcode, ParseLayout,
    testing::Values(
        LayoutCase{"01 04 03 02 01 06 05 08 07 0A 09 0C 0B 0E 0D 10 0F",
                   RawImuData{0x01020304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10}},
        LayoutCase{"01 FF FF FF FF FF FF 00 80 01 00 00 00 34 12 FE FF",
                   RawImuData{0xFFFFFFFF, 0xFFFF, 0x8000, 1, 0, 0x1234, 0xFFFE}},
        LayoutCase{"02 40 00", GestureState{0x40, 0x00}},
        LayoutCase{"02 00 02", GestureState{0x00, 0x02}}, LayoutCase{"03 02 00", ButtonState{2}},
        LayoutCase{"03 34 12", ButtonState{0x1234}}, LayoutCase{"04 01", AuthenticationStatus{1}},
        LayoutCase{"04 00", AuthenticationStatus{0}},
        LayoutCase{"05 70 00 00 70 00 00", IRState{{0x70, 0, 0}, {0x70, 0, 0}}},
        LayoutCase{"05 01 02 03 04 05 06", IRState{{1, 2, 3}, {4, 5, 6}}},
        LayoutCase{"08 01 00", SpecialModeReporting{SpecialMode::CHASE, SpecialModeState::STOPPED}},
        LayoutCase{"08 03 01",
                   SpecialModeReporting{SpecialMode::GUARD_MODE, SpecialModeState::STARTED}},
        // Bytes without a named value are kept, not clamped or dropped.
        LayoutCase{"08 00 07", SpecialModeReporting{static_cast<SpecialMode>(0),
                                                    static_cast<SpecialModeState>(7)}},
        LayoutCase{"0C 01", BallButtonPressed{1}}, LayoutCase{"0D 05", SqueakLevel{5}},
        LayoutCase{"0E F6", DrivingSpeed{-10}}, LayoutCase{"0E 7F", DrivingSpeed{127}},
        LayoutCase{"0F 80", DrivingDirection{-128}}, LayoutCase{"0F 19", DrivingDirection{25}},
        LayoutCase{"13 0A", SequenceQueueFreespace{10}},
        LayoutCase{"17 01 C2 00", SequenceHasEnded{SequenceType::HIGH_LEVEL, 194}},
        LayoutCase{"17 04 E8 03", SequenceHasEnded{SequenceType::MANUAL_HLS, 1000}},
        LayoutCase{"17 09 FF FF", SequenceHasEnded{static_cast<SequenceType>(9), 0xFFFF}},
        LayoutCase{"20 07", ToyVolume{7}}, LayoutCase{"22 64", BatteryLevel{100}},
        LayoutCase{"23 03", FirmwareVersion{3}},
        LayoutCase{"24 01", GuardModeAlarm{GuardModeAlarmState::SOUNDING}},
        LayoutCase{"24 00", GuardModeAlarm{GuardModeAlarmState::COMPLETED}},
        LayoutCase{"24 02", GuardModeAlarm{static_cast<GuardModeAlarmState>(2)}},
        LayoutCase{"50 8D 00", AppModeSignal{141}}, LayoutCase{"50 34 12", AppModeSignal{0x1234}},
        LayoutCase{"91 02 03 02 01 00 04 00 00 80 0A 0B 0C 0D",
                   PIDParameters{2, 0x00010203, 0x80000004, 0x0D0C0B0A}},
        LayoutCase{"07", Undecoded{7}}, LayoutCase{"07 01 02 03", Undecoded{7}},
        LayoutCase{"93 01", Undecoded{147}}, LayoutCase{"94", Undecoded{148}},
        LayoutCase{"00 22 05", Undecoded{0}}, LayoutCase{"FF", Undecoded{255}}));

// The second payload byte is the high one: 40 00 is 64, 00 02 is 2 * 256 = 512, and 40 02 is their
// sum, 576.
TEST(ParseTest, GestureBytesMakeTheCurrentGesture) {
    const std::vector<std::uint8_t> hitObject{0x02, 0x40, 0x00};
    const std::vector<std::uint8_t> pickedUp{0x02, 0x00, 0x02};
    const std::vector<std::uint8_t> both{0x02, 0x40, 0x02};
    EXPECT_EQ(std::get<GestureState>(Parse(hitObject)).CurrentGesture(), 64);
    EXPECT_EQ(std::get<GestureState>(Parse(pickedUp)).CurrentGesture(), 512);
    EXPECT_EQ(std::get<GestureState>(Parse(both)).CurrentGesture(), 576);
}

struct IRCase {
    std::string hex;
    bool left;
    bool right;
};

void PrintTo(const IRCase& c, std::ostream* os) {
    *os << c.hex;
}

class ParseIR : public testing::TestWithParam<IRCase> {};

TEST_P(ParseIR, SensorSeesTheBallOnlyForItsExactPattern) {
    // std::get throws if Parse chose another alternative, which fails the test. The state is
    // copied out because the message and the variant are temporaries that end with this statement.
    const auto ir = std::get<IRState>(Parse(HexTextToBytes(GetParam().hex)));
    EXPECT_EQ(ir.left(), GetParam().left);
    EXPECT_EQ(ir.right(), GetParam().right);
}

// Payload bytes 1 to 3 belong to the left sensor and 4 to 6 to the right, and each side must read
// exactly 70 00 00. One differing byte, as in 70 00 01, is enough to make that side false without
// affecting the other.
INSTANTIATE_TEST_SUITE_P(Patterns, ParseIR,
                         testing::Values(IRCase{"05 70 00 00 70 00 00", true, true},
                                         IRCase{"05 70 00 01 70 00 00", false, true},
                                         IRCase{"05 00 00 00 00 00 00", false, false},
                                         IRCase{"05 70 00 00 71 00 00", true, false},
                                         IRCase{"05 70 01 00 70 00 80", false, false},
                                         IRCase{"05 F0 00 00 30 00 00", false, false}));

struct DockCase {
    std::string hex;
    bool docked;
};

void PrintTo(const DockCase& c, std::ostream* os) {
    *os << c.hex;
}

class ParseDock : public testing::TestWithParam<DockCase> {};

TEST_P(ParseDock, DockedIsBitOneOfTheButtonState) {
    const auto button = std::get<ButtonState>(Parse(HexTextToBytes(GetParam().hex)));
    EXPECT_EQ(button.docked(), GetParam().docked);
}

// Other bits must not matter: 03 has bit 0 set as well and is docked, whereas FD FF has all bits
// but bit 1 and is not. In 00 02 the 2 sits in the high byte, making it bit 9.
INSTANTIATE_TEST_SUITE_P(Bits, ParseDock,
                         testing::Values(DockCase{"03 02 00", true}, DockCase{"03 01 00", false},
                                         DockCase{"03 03 00", true}, DockCase{"03 00 00", false},
                                         DockCase{"03 FD FF", false}, DockCase{"03 00 02", false},
                                         DockCase{"03 02 FF", true}));

struct TextCase {
    std::string hex;
    toy2AppOpcodes kind;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.hex;
}

class ParseText : public testing::TestWithParam<TextCase> {};

TEST_P(ParseText, ChunkIsEveryByteAfterTheOpcode) {
    // The message needs a name here, unlike in the tests above, because the parsed chunk only
    // views its bytes and would dangle if they were a temporary.
    const std::vector<std::uint8_t> message = HexTextToBytes(GetParam().hex);
    EXPECT_EQ(Parse(message), ToyMessage(TextChunk{GetParam().kind, GetParam().bytes}));
}

// A text chunk has no minimum length: the bare opcode 53 gives an empty chunk, not TooShort. A
// final zero stays in the bytes, since ending a text is left to the reassembly.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParseText,
    testing::Values(TextCase{"52 68 69 00", toy2AppOpcodes::LOG_STRING, {0x68, 0x69, 0x00}},
                    TextCase{"51 80 FF 00 41", toy2AppOpcodes::DEBUG_STRING, {0x80, 0xFF, 0, 0x41}},
                    TextCase{"53", toy2AppOpcodes::ERROR_STRING, {}},
                    TextCase{"53 00", toy2AppOpcodes::ERROR_STRING, {0x00}}));

TEST(ParseTest, TextChunkOfOtherKindOrBytesIsNotEqual) {
    const std::vector<std::uint8_t> hi{0x68, 0x69};
    // A copy at another address, to show that equality compares the bytes and not where the span
    // points.
    const std::vector<std::uint8_t> hiElsewhere = hi;
    const std::vector<std::uint8_t> ho{0x68, 0x6F};
    const TextChunk log{toy2AppOpcodes::LOG_STRING, hi};
    EXPECT_EQ(log, (TextChunk{toy2AppOpcodes::LOG_STRING, hiElsewhere}));
    EXPECT_NE(log, (TextChunk{toy2AppOpcodes::DEBUG_STRING, hi}));
    EXPECT_NE(log, (TextChunk{toy2AppOpcodes::LOG_STRING, ho}));
    // A prefix with the same start address must differ too, so the length takes part in the
    // comparison.
    EXPECT_NE(log, (TextChunk{toy2AppOpcodes::LOG_STRING, std::span(hi).first(1)}));
}

TEST(ParseTest, TextChunkViewsTheBytesInsideTheMessage) {
    const std::vector<std::uint8_t> message{0x52, 0x68, 0x69};
    const auto chunk = std::get<TextChunk>(Parse(message));
    // The chunk starts right after the opcode inside the caller's buffer; whoever keeps it must
    // keep the message alive and unchanged.
    EXPECT_EQ(chunk.bytes.data(), message.data() + 1);
    EXPECT_EQ(chunk.bytes.size(), 2u);
}

TEST(ParseTest, EmptyMessageIsTooShortForAnOpcode) {
    // There is no opcode to report, so that field is 0; the other two say that 0 bytes came and at
    // least 1 was needed.
    EXPECT_EQ(Parse({}), ToyMessage(TooShort{0, 0, 1}));
}

// The length each layout needs, from the opcode at 0 to its last field.
struct LayoutLength {
    std::uint8_t opcode;
    std::size_t length;
};

// Lengths include the opcode byte. Opcode 1 needs 1 + 4 + 6 * 2 = 17 bytes, and opcode 145 needs 1
// + 1 + 3 * 4 = 14. The text opcodes 81 to 83 are absent because any length suits them. A new
// fixed layout needs a row here, or the test of undecoded opcodes fails.
constexpr LayoutLength kLayoutLengths[] = {{1, 17}, {2, 3},  {3, 3},  {4, 2},  {5, 7},  {8, 3},
                                           {12, 2}, {13, 2}, {14, 2}, {15, 2}, {19, 2}, {23, 4},
                                           {32, 2}, {34, 2}, {35, 2}, {36, 2}, {80, 3}, {145, 14}};

TEST(ParseTest, EveryShorterMessageIsTooShortAndNamesBothLengths) {
    for (const auto& [opcode, length] : kLayoutLengths) {
        // Starts at 1 because the opcode is written into the first byte; the empty message has its
        // own test.
        for (std::size_t size = 1; size < length; ++size) {
            SCOPED_TRACE("opcode " + std::to_string(opcode) + ", " + std::to_string(size) +
                         " bytes");
            std::vector<std::uint8_t> message(size, 0x70);
            message[0] = opcode;
            EXPECT_EQ(Parse(message), ToyMessage(TooShort{opcode, size, length}));
        }
    }
}

// With the test before it, this brackets each length from both sides: one byte fewer is too short,
// and the exact length decodes.
TEST(ParseTest, MessageOfExactlyTheLayoutLengthDecodes) {
    for (const auto& [opcode, length] : kLayoutLengths) {
        SCOPED_TRACE("opcode " + std::to_string(opcode));
        std::vector<std::uint8_t> message(length, 0x70);
        message[0] = opcode;
        EXPECT_FALSE(std::holds_alternative<TooShort>(Parse(message)));
        EXPECT_FALSE(std::holds_alternative<Undecoded>(Parse(message)));
    }
}

TEST(ParseTest, EveryOtherOpcodeIsUndecodedWhateverFollows) {
    // The text opcodes are added by hand, since the length table does not list them.
    std::set<int> decoded{81, 82, 83};
    for (const auto& layout : kLayoutLengths)
        decoded.insert(layout.opcode);
    // An int counter again, so that the loop can pass 255 and end.
    for (int opcode = 0; opcode <= 255; ++opcode) {
        if (decoded.contains(opcode)) continue;
        SCOPED_TRACE(opcode);
        const auto byte = static_cast<std::uint8_t>(opcode);
        const std::vector<std::uint8_t> alone{byte};
        // 17 bytes match the longest layout, so an opcode wrongly treated as known would have
        // enough data to decode and would show up here.
        const std::vector<std::uint8_t> withPayload{byte, 1,  2,  3,  4,  5,  6,  7, 8,
                                                    9,    10, 11, 12, 13, 14, 15, 16};
        EXPECT_EQ(Parse(alone), ToyMessage(Undecoded{byte}));
        EXPECT_EQ(Parse(withPayload), ToyMessage(Undecoded{byte}));
    }
}

// Random messages, mostly of known opcodes and around their layout lengths; each lives in its
// own exact-size buffer, so that the sanitizer build catches any read past the end.
TEST(ParseTest, RandomMessagesGiveConsistentResults) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> anyByte(0, 255);
    // Both bounds are inclusive, which makes 22 choices: 18 select a row of the table, and the
    // last four leave the random first byte as it is.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kLayoutLengths) + 3);
    // Reaches from the empty message to a few bytes past the longest layout of 17, so short, exact
    // and overlong messages all occur.
    std::uniform_int_distribution<std::size_t> size(0, 20);
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> message(size(random));
        for (auto& byte : message)
            byte = static_cast<std::uint8_t>(anyByte(random));
        const std::size_t choice = pick(random);
        // An empty message has no first byte to overwrite and is passed on as it is.
        if (!message.empty() && choice < std::size(kLayoutLengths)) {
            message[0] = kLayoutLengths[choice].opcode;
        }
        SCOPED_TRACE(FormatHexBytes(message));

        // Kept in a named variable because the get_if pointers below point into it.
        const ToyMessage parsed = Parse(message);
        if (const auto* tooShort = std::get_if<TooShort>(&parsed)) {
            EXPECT_EQ(tooShort->length, message.size());
            // Strictly greater: a message as long as its layout must never be reported as too
            // short.
            EXPECT_GT(tooShort->expected, message.size());
        } else if (const auto* chunk = std::get_if<TextChunk>(&parsed)) {
            EXPECT_EQ(chunk->bytes.data(), message.data() + 1);
            EXPECT_EQ(chunk->bytes.size(), message.size() - 1);
        } else if (const auto* undecoded = std::get_if<Undecoded>(&parsed)) {
            // Reading the first byte is valid here, as an empty message ends in the TooShort
            // branch.
            EXPECT_EQ(undecoded->opcode, message[0]);
        } else {
            // A decoded message gives the same value without anything past its layout.
            for (const auto& [opcode, length] : kLayoutLengths) {
                if (opcode != message[0]) continue;
                // Stops before the copy below, whose end iterator would lie past the message if a
                // short one had been decoded.
                ASSERT_GE(message.size(), length);
                const std::vector<std::uint8_t> layoutOnly(message.begin(),
                                                           message.begin() + length);
                // Decoding just the layout's bytes has to give an equal value; a field that took
                // in a trailing byte would make the two differ.
                EXPECT_EQ(Parse(layoutOnly), parsed);
            }
        }
    }
}

}  // namespace
}  // namespace kelvan::ToyMessages
