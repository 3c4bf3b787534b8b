#include "protocol/BLECodes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kelvan::BLECodes {
namespace {

template <class Opcode>
struct OpcodeCase {
    Opcode opcode;
    int value;
    std::string_view name;
};

TEST(BLECodesTest, EveryToyMessageOpcodeHasItsValueAndName) {
    using O = toy2AppOpcodes;
    const OpcodeCase<O> cases[] = {
        {O::RAW_IMU_DATA, 1, "RAW_IMU_DATA"},
        {O::INDICATE_GESTURE_STATE, 2, "INDICATE_GESTURE_STATE"},
        {O::INDICATE_BUTTON_STATE, 3, "INDICATE_BUTTON_STATE"},
        {O::AUTHENTICATION_STATUS, 4, "AUTHENTICATION_STATUS"},
        {O::INDICATE_IR_STATE, 5, "INDICATE_IR_STATE"},
        {O::TELEMETRY_DATA, 7, "TELEMETRY_DATA"},
        {O::SPECIAL_MODE_REPORTING, 8, "SPECIAL_MODE_REPORTING"},
        {O::INDICATE_BALL_BUTTON_PRESSED, 12, "INDICATE_BALL_BUTTON_PRESSED"},
        {O::INDICATE_SQUEAK_LEVEL, 13, "INDICATE_SQUEAK_LEVEL"},
        {O::INDICATE_DRIVING_SPEED, 14, "INDICATE_DRIVING_SPEED"},
        {O::INDICATE_DRIVING_DIRECTION, 15, "INDICATE_DRIVING_DIRECTION"},
        {O::INDICATE_SEQUENCE_QUEUE_FREESPACE, 19, "INDICATE_SEQUENCE_QUEUE_FREESPACE"},
        {O::SEQUENCE_HAS_ENDED, 23, "SEQUENCE_HAS_ENDED"},
        {O::INDICATE_TOY_VOLUME, 32, "INDICATE_TOY_VOLUME"},
        {O::INDICATE_BATTERY_LEVEL, 34, "INDICATE_BATTERY_LEVEL"},
        {O::INDICATE_FIRMWARE_VERSION, 35, "INDICATE_FIRMWARE_VERSION"},
        {O::INDICATE_GUARD_MODE_ALARM_SOUNDING, 36, "INDICATE_GUARD_MODE_ALARM_SOUNDING"},
        {O::APP_MODE_SIGNAL, 80, "APP_MODE_SIGNAL"},
        {O::DEBUG_STRING, 81, "DEBUG_STRING"},
        {O::LOG_STRING, 82, "LOG_STRING"},
        {O::ERROR_STRING, 83, "ERROR_STRING"},
        {O::INDICATE_PID_PARAMETERS, 145, "INDICATE_PID_PARAMETERS"},
        {O::INDICATE_BALANCE_CALIBRATION_VALUES, 147, "INDICATE_BALANCE_CALIBRATION_VALUES"},
        {O::INDICATE_HEAD_SERVO_CALIBRATION_VALUES, 148, "INDICATE_HEAD_SERVO_CALIBRATION_VALUES"},
    };
    std::size_t named = 0;
    for (int byte = 0; byte <= 255; ++byte) {
        if (OpcodeName(static_cast<O>(byte))) ++named;
    }
    EXPECT_EQ(named, std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.opcode), c.value);
        EXPECT_EQ(OpcodeName(static_cast<O>(c.value)), c.name);
    }
}

TEST(BLECodesTest, EveryCommandOpcodeHasItsValueAndName) {
    using O = App2ToyOpcodes;
    const OpcodeCase<O> cases[] = {
        {O::SET_RAW_IMU_DATA_REPORTING, 1, "SET_RAW_IMU_DATA_REPORTING"},
        {O::REQUEST_GESTURE_STATE, 2, "REQUEST_GESTURE_STATE"},
        {O::REQUEST_BUTTON_STATE, 3, "REQUEST_BUTTON_STATE"},
        {O::AUTHENTICATION_REQUEST, 4, "AUTHENTICATION_REQUEST"},
        {O::SET_IR_STATE_REPORTING, 5, "SET_IR_STATE_REPORTING"},
        {O::SET_IR_TRANSMITTING, 6, "SET_IR_TRANSMITTING"},
        {O::SET_TELEMETRY_DATA_REPORTING, 7, "SET_TELEMETRY_DATA_REPORTING"},
        {O::QUERY_SPECIAL_MODE_STATE, 8, "QUERY_SPECIAL_MODE_STATE"},
        {O::TRIGGER_OR_EXIT_GUARD_MODE, 9, "TRIGGER_OR_EXIT_GUARD_MODE"},
        {O::DECREMENT_SQUEAK_LEVEL, 10, "DECREMENT_SQUEAK_LEVEL"},
        {O::SET_SQUEAK_LEVEL, 11, "SET_SQUEAK_LEVEL"},
        {O::GET_SQUEAK_LEVEL, 13, "GET_SQUEAK_LEVEL"},
        {O::QUERY_DRIVING_SPEED, 14, "QUERY_DRIVING_SPEED"},
        {O::QUERY_DRIVING_DIRECTION, 15, "QUERY_DRIVING_DIRECTION"},
        {O::START_AUDIO_PLAYLIST, 16, "START_AUDIO_PLAYLIST"},
        {O::ENQUEUE_SEQUENCE_COMMAND, 17, "ENQUEUE_SEQUENCE_COMMAND"},
        {O::STOP_SEQUENCE_QUEUE_PLAYBACK, 18, "STOP_SEQUENCE_QUEUE_PLAYBACK"},
        {O::CHECK_SEQUENCE_QUEUE_FREESPACE, 19, "CHECK_SEQUENCE_QUEUE_FREESPACE"},
        {O::SET_LED, 21, "SET_LED"},
        {O::PLAY_SEQUENCE, 23, "PLAY_SEQUENCE"},
        {O::STOP_SEQUENCE, 24, "STOP_SEQUENCE"},
        {O::CHECK_TOY_VOLUME, 32, "CHECK_TOY_VOLUME"},
        {O::SET_TOY_VOLUME, 33, "SET_TOY_VOLUME"},
        {O::REQUEST_BATTERY_LEVEL, 34, "REQUEST_BATTERY_LEVEL"},
        {O::REQUEST_FIRMWARE_VERSION, 35, "REQUEST_FIRMWARE_VERSION"},
        {O::INDICATE_GUARD_MODE_ALARM_SOUNDING, 36, "INDICATE_GUARD_MODE_ALARM_SOUNDING"},
        {O::PERFORM_FACTORY_RESET, 69, "PERFORM_FACTORY_RESET"},
        {O::APP_MODE_SIGNAL, 80, "APP_MODE_SIGNAL"},
        {O::SET_RC_DRIVING_DIRECTION, 128, "SET_RC_DRIVING_DIRECTION"},
        {O::SET_RC_DRIVING_SPEED, 129, "SET_RC_DRIVING_SPEED"},
        {O::SET_RC_DRIVING_DISTANCE, 130, "SET_RC_DRIVING_DISTANCE"},
        {O::SET_RC_DRIVING_SPEED_AND_DIR, 131, "SET_RC_DRIVING_SPEED_AND_DIR"},
        {O::SET_PID_PARAMETERS, 144, "SET_PID_PARAMETERS"},
        {O::REQUEST_PID_PARAMETERS, 145, "REQUEST_PID_PARAMETERS"},
        {O::REQUEST_BALANCE_CALIBRATION_VALUES, 147, "REQUEST_BALANCE_CALIBRATION_VALUES"},
        {O::REQUEST_HEAD_SERVO_CALIBRATION_VALUES, 148, "REQUEST_HEAD_SERVO_CALIBRATION_VALUES"},
        {O::SET_HEAD_SERVO_CALIBRATION_VALUE, 149, "SET_HEAD_SERVO_CALIBRATION_VALUE"},
    };
    std::size_t named = 0;
    for (int byte = 0; byte <= 255; ++byte) {
        if (OpcodeName(static_cast<O>(byte))) ++named;
    }
    EXPECT_EQ(named, std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.opcode), c.value);
        EXPECT_EQ(OpcodeName(static_cast<O>(c.value)), c.name);
    }
}

TEST(BLECodesTest, BytesThatAreNoOpcodeHaveNoName) {
    for (const int byte : {0, 6, 9, 20, 37, 79, 84, 144, 146, 149, 255}) {
        SCOPED_TRACE(byte);
        EXPECT_FALSE(OpcodeName(static_cast<toy2AppOpcodes>(byte)));
    }
    for (const int byte : {0, 12, 20, 22, 25, 37, 81, 127, 132, 146, 150, 255}) {
        SCOPED_TRACE(byte);
        EXPECT_FALSE(OpcodeName(static_cast<App2ToyOpcodes>(byte)));
    }
}

struct EnumCase {
    std::string_view name;
    int actual;
    int expected;
};

#define KELVAN_ENUM_CASE(value, expected) \
    { #value, static_cast < int>(value), expected }

TEST(BLECodesTest, EnumerationsHoldTheToysNumbers) {
    const EnumCase cases[] = {
        KELVAN_ENUM_CASE(SequenceType::MOTOR, 0),
        KELVAN_ENUM_CASE(SequenceType::HIGH_LEVEL, 1),
        KELVAN_ENUM_CASE(SequenceType::AUDIO_CH1, 2),
        KELVAN_ENUM_CASE(SequenceType::AUDIO_CH2, 3),
        KELVAN_ENUM_CASE(SequenceType::MANUAL_HLS, 4),
        KELVAN_ENUM_CASE(SequenceType::MANUAL_MOTOR, 5),
        KELVAN_ENUM_CASE(StopSequenceBitOffset::HL_SEQUENCE, 0),
        KELVAN_ENUM_CASE(StopSequenceBitOffset::MOTOR_SEQUENCE, 1),
        KELVAN_ENUM_CASE(StopSequenceBitOffset::ALL_AUDIO, 2),
        KELVAN_ENUM_CASE(StopSequenceBitOffset::AUDIO_CH1, 3),
        KELVAN_ENUM_CASE(StopSequenceBitOffset::AUDIO_CH2, 4),
        KELVAN_ENUM_CASE(StopSequenceBitOffset::HEAD_SEEK, 5),
        KELVAN_ENUM_CASE(AuthenticationRequestType::CHECK_IF_ALREADY_AUTHENTICATED, 0),
        KELVAN_ENUM_CASE(AuthenticationRequestType::REQUEST_AUTHENTICATION, 1),
        KELVAN_ENUM_CASE(SpecialMode::CHASE, 1),
        KELVAN_ENUM_CASE(SpecialMode::HIGH_ALERT, 2),
        KELVAN_ENUM_CASE(SpecialMode::GUARD_MODE, 3),
        KELVAN_ENUM_CASE(SpecialModeState::STOPPED, 0),
        KELVAN_ENUM_CASE(SpecialModeState::STARTED, 1),
        KELVAN_ENUM_CASE(GuardModeAlarmState::COMPLETED, 0),
        KELVAN_ENUM_CASE(GuardModeAlarmState::SOUNDING, 1),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::LOW_G, 0),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::ON_NOSE, 1),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::ON_BACK, 2),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::UPRIGHT, 3),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::UPSIDE_DOWN, 4),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::ON_SIDE, 5),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::HIT_OBJECT, 6),
        KELVAN_ENUM_CASE(GestureStateByte1Offset::SHAKEN, 7),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::SET_DOWN, 0),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::PICKED_UP, 1),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::FALLING, 2),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::SHAKEN_MOVED, 3),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::PUSHED, 4),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::FLYING, 5),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::TAPPED, 6),
        KELVAN_ENUM_CASE(GestureStateByte2Offset::ON_GROUND, 7),
        KELVAN_ENUM_CASE(AppModeSignalCodes::APP_MODE_SIGNAL_DISCONNECT, 0),
        KELVAN_ENUM_CASE(AppModeSignalCodes::APP_MODE_SIGNAL_KEEP_ALIVE, 141),
        KELVAN_ENUM_CASE(BLE_DESTINATION::TOY, 0),
        KELVAN_ENUM_CASE(BLE_DESTINATION::NORDIC, 1),
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

#undef KELVAN_ENUM_CASE

int Bit(StopSequenceBitOffset offset) {
    return 1 << static_cast<int>(offset);
}

TEST(BLECodesTest, StopAllSetsEverySequenceBitButTheSingleAudioChannels) {
    using S = StopSequenceBitOffset;
    EXPECT_EQ(STOP_ALL,
              Bit(S::HL_SEQUENCE) | Bit(S::MOTOR_SEQUENCE) | Bit(S::ALL_AUDIO) | Bit(S::HEAD_SEEK));
    EXPECT_EQ(STOP_ALL, 39);
}

TEST(BLECodesTest, StopAllExceptAudioLacksOnlyTheAllAudioBit) {
    EXPECT_EQ(STOP_ALL_EXCEPT_AUDIO, STOP_ALL & ~Bit(StopSequenceBitOffset::ALL_AUDIO));
    EXPECT_EQ(STOP_ALL_EXCEPT_AUDIO, 35);
}

TEST(BLECodesTest, ConstantPacketsAreAppModeSignalsAndTheChaseQuery) {
    const int appModeSignal = static_cast<int>(App2ToyOpcodes::APP_MODE_SIGNAL);
    EXPECT_EQ(KeepAlive, (std::array<std::uint8_t, 2>{80, 141}));
    EXPECT_EQ(KeepAlive[0], appModeSignal);
    EXPECT_EQ(KeepAlive[1], static_cast<int>(AppModeSignalCodes::APP_MODE_SIGNAL_KEEP_ALIVE));
    EXPECT_EQ(ExitAppMode, (std::array<std::uint8_t, 2>{80, 0}));
    EXPECT_EQ(ExitAppMode[1], static_cast<int>(AppModeSignalCodes::APP_MODE_SIGNAL_DISCONNECT));
    EXPECT_EQ(PowerDown, (std::array<std::uint8_t, 2>{80, 145}));
    EXPECT_EQ(QuerySpecialMode, (std::array<std::uint8_t, 2>{8, 1}));
    EXPECT_EQ(QuerySpecialMode[0], static_cast<int>(App2ToyOpcodes::QUERY_SPECIAL_MODE_STATE));
    EXPECT_EQ(QuerySpecialMode[1], static_cast<int>(SpecialMode::CHASE));
}

TEST(BLECodesTest, SequenceCommandWordsCombineAsTheToyExpects) {
    EXPECT_EQ(SEQ_MANUAL_START_INDEX, 1000);
    EXPECT_EQ(HL_DELAY, 0x1000);
    EXPECT_EQ(DRIVING_COMMAND, 0xD000);
    EXPECT_EQ(DRIVING_SET_DRV_SPEED, 0x0C00);
    EXPECT_EQ(SET_DRIVING_SPEED, 0xDC00);
    EXPECT_EQ(DRIVING_SPEED_MASK, 255);
    // A one-second delay word leaves its argument in the low 12 bits.
    EXPECT_EQ(HL_DELAY | 1000, 0x13E8);
    EXPECT_EQ((SET_DRIVING_SPEED | 100) & DRIVING_SPEED_MASK, 100);
}

}  // namespace
}  // namespace kelvan::BLECodes
