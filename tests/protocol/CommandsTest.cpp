#include "protocol/Commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvan::Commands {
namespace {

using BLECodes::SequenceType;
using BLECodes::SpecialMode;
using BLECodes::StopSequenceBitOffset;
using testing::ElementsAreArray;

struct CommandCase {
    std::string name;
    Packet packet;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandPacketTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandPacketTest, HoldsOpcodeAndPayloadOnly) {
    EXPECT_THAT(GetParam().packet.span(), ElementsAreArray(GetParam().bytes));
}

// Expected bytes are decimal unless written in hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CommandPacketTest,
    testing::Values(
        CommandCase{"SendKeepalive", SendKeepalive(), {80, 141}},
        CommandCase{"RequestBatteryLevel", RequestBatteryLevel(), {34}},
        CommandCase{"SendDisconnectMessageToToy", SendDisconnectMessageToToy(), {80, 0}},
        CommandCase{"ExitAppMode", ExitAppMode(), {80, 0}},
        CommandCase{"AppModeSignalKeepAlive", AppModeSignal(141), {80, 141, 0}},
        CommandCase{"AppModeSignalWord", AppModeSignal(0x1234), {80, 0x34, 0x12}},
        CommandCase{"AppModeSignalNegative", AppModeSignal(-2), {80, 0xFE, 0xFF}},
        CommandCase{"SetRawIMUDataReporting", SetRawIMUDataReporting(1), {1, 1}},
        CommandCase{"RequestGestureState", RequestGestureState(), {2}},
        CommandCase{"RequestButtonState", RequestButtonState(), {3}},
        CommandCase{"SetIRStateReportingLowByteOnly", SetIRStateReporting(257), {0x05, 0x01}},
        CommandCase{"SetIRStateReportingOff", SetIRStateReporting(0), {5, 0}},
        CommandCase{
            "QuerySpecialModeStateGuard", QuerySpecialModeState(SpecialMode::GUARD_MODE), {8, 3}},
        CommandCase{"QuerySpecialModeStateHighAlert",
                    QuerySpecialModeState(SpecialMode::HIGH_ALERT),
                    {8, 2}},
        CommandCase{"RequestChaseModeState", RequestChaseModeState(), {8, 1}},
        CommandCase{"TriggerGuardMode", TriggerGuardMode(), {9, 1}},
        CommandCase{"ExitGuardMode", ExitGuardMode(), {9, 0}},
        CommandCase{"DecrementSqueakLevel", DecrementSqueakLevel(), {10}},
        CommandCase{"SetSqueakLevelLowByteOnly", SetSqueakLevel(0x012C), {11, 0x2C}},
        CommandCase{"GetSqueakLevel", GetSqueakLevel(), {13}},
        CommandCase{"QueryDrivingSpeed", QueryDrivingSpeed(), {14}},
        CommandCase{"QueryDrivingDirection", QueryDrivingDirection(), {15}},
        CommandCase{"StartAudioPlaylist", StartAudioPlaylist(122), {16, 122, 0}},
        CommandCase{"StartAudioPlaylistWord", StartAudioPlaylist(0xBEEF), {16, 0xEF, 0xBE}},
        CommandCase{"EnqueueSequenceCommand", EnqueueSequenceCommand(0x8C00), {17, 0x00, 0x8C}},
        CommandCase{"EnqueueNoseToFaceForwardThenStopDriving",
                    EnqueueNoseToFaceForwardThenStopDriving(),
                    {17, 0x00, 0x8C, 0xE8, 0x13, 0x00, 0xDC}},
        CommandCase{"EnqueueStopDriving", EnqueueStopDriving(), {17, 0xE8, 0x13, 0x00, 0xDC}},
        CommandCase{"StopSequenceQueuePlayback", StopSequenceQueuePlayback(), {18}},
        CommandCase{"CheckSequenceQueueFreespace", CheckSequenceQueueFreespace(), {19}},
        CommandCase{"SetLEDOne", SetLED(1, 255, 10), {21, 1, 255, 10}},
        CommandCase{"SetLEDTwo", SetLED(1, 255, 10, 2, 0, 10), {21, 1, 255, 10, 2, 0, 10}},
        CommandCase{"SetLEDThree",
                    SetLED(1, 255, 10, 2, 0, 10, 3, 128, 0),
                    {0x15, 0x01, 0xFF, 0x0A, 0x02, 0x00, 0x0A, 0x03, 0x80, 0x00}},
        CommandCase{"PlaySequenceHighLevel", PlaySequence(1, 194), {0x17, 0x01, 0xC2, 0x00}},
        CommandCase{"PlaySequenceManualIndex", PlaySequence(4, 1000), {23, 4, 0xE8, 0x03}},
        CommandCase{"PlaySequenceNegativeIndex", PlaySequence(0, -1), {23, 0, 0xFF, 0xFF}},
        CommandCase{"StartSequence", StartSequence(SequenceType::HIGH_LEVEL, 36), {23, 1, 36, 0}},
        CommandCase{"StartSequenceHighIndex",
                    StartSequence(SequenceType::MANUAL_MOTOR, 0xFFFF),
                    {23, 5, 0xFF, 0xFF}},
        CommandCase{"StopSequenceAll", StopSequenceAll(), {24, 39}},
        CommandCase{"StopSequenceAllExceptAudio", StopSequenceAllExceptAudio(), {24, 35}},
        CommandCase{"StopSequenceTypeHeadSeek",
                    StopSequenceType(StopSequenceBitOffset::HEAD_SEEK),
                    {0x18, 0x20}},
        CommandCase{"StopSequenceTypeHighLevel",
                    StopSequenceType(StopSequenceBitOffset::HL_SEQUENCE),
                    {24, 1}},
        CommandCase{"StopSequenceTypeAudioChannel2",
                    StopSequenceType(StopSequenceBitOffset::AUDIO_CH2),
                    {24, 16}},
        CommandCase{"StopSequenceTypeBeyondTheMask",
                    StopSequenceType(static_cast<StopSequenceBitOffset>(8)),
                    {24, 0}},
        CommandCase{"CheckToyVolume", CheckToyVolume(), {32}},
        CommandCase{"SetToyVolume", SetToyVolume(7), {33, 7}},
        CommandCase{"RequestFirmwareVersion", RequestFirmwareVersion(), {35}},
        CommandCase{"SetRCDrivingDirection", SetRCDrivingDirection(-1), {128, 0xFF}},
        CommandCase{"SetRCDrivingSpeed", SetRCDrivingSpeed(-100), {129, 0x9C}},
        CommandCase{"SetRCDrivingDistance", SetRCDrivingDistance(127), {130, 127}},
        CommandCase{"SetRCDrivingSpeedAndDirection",
                    SetRCDrivingSpeedAndDirection(-60, 25),
                    {0x83, 0xC4, 0x00, 0x00, 0x00, 0x19}},
        CommandCase{"SetRCDrivingSpeedAndDirectionExtremes",
                    SetRCDrivingSpeedAndDirection(-128, 127),
                    {131, 0x80, 0, 0, 0, 0x7F}},
        CommandCase{
            "SetPIDParameters",
            SetPIDParameters(2, 66051, 0, 10),
            {0x90, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00}},
        CommandCase{
            "SetPIDParametersFullWords",
            SetPIDParameters(255, 0xFFFFFFFF, 0x01020304, 0x80000000),
            {144, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x80}},
        CommandCase{"RequestPIDParameters", RequestPIDParameters(3), {145, 3}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(CommandsTest, PowerDownSendsKeepAliveThenPowerDownSignal) {
    const auto packets = PowerDownToy();
    EXPECT_THAT(packets[0].span(), ElementsAreArray({80, 141}));
    EXPECT_THAT(packets[1].span(), ElementsAreArray({80, 145}));
}

TEST(CommandsTest, HexStringGoesToTheToyAsItsBytes) {
    EXPECT_THAT(SendString2Toy("0x17-01-c2-00"), ElementsAreArray({0x17, 0x01, 0xC2, 0x00}));
    const auto toToy = SendString2Toy("ABC", BLECodes::BLE_DESTINATION::TOY);
    ASSERT_TRUE(toToy);
    EXPECT_THAT(*toToy, ElementsAreArray({0xAB, 0xC0}));
}

TEST(CommandsTest, HexStringForTheNordicDestinationSendsNothing) {
    EXPECT_EQ(SendString2Toy("0401", BLECodes::BLE_DESTINATION::NORDIC), std::nullopt);
}

TEST(CommandsTest, CopiedPacketKeepsItsBytes) {
    Packet copy = SetRCDrivingSpeedAndDirection(-60, 25);
    const Packet original = copy;
    copy = RequestBatteryLevel();
    EXPECT_THAT(original.span(), ElementsAreArray({0x83, 0xC4, 0x00, 0x00, 0x00, 0x19}));
    EXPECT_THAT(copy.span(), ElementsAreArray({34}));
}

}  // namespace
}  // namespace kelvan::Commands
