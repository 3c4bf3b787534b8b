#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The toy protocol's opcodes, enumerations and constant packets.
namespace kelvan::BLECodes {

// First byte of a message from the toy.
enum class toy2AppOpcodes : std::uint8_t {
#define KELVAN_TOY2APP_OPCODE(name, value) name = value,
#include "protocol/Toy2AppOpcodes.inc"
#undef KELVAN_TOY2APP_OPCODE
};

// First byte of a command packet to the toy.
enum class App2ToyOpcodes : std::uint8_t {
#define KELVAN_APP2TOY_OPCODE(name, value) name = value,
#include "protocol/App2ToyOpcodes.inc"
#undef KELVAN_APP2TOY_OPCODE
};

// The opcode's name, or nothing for a byte that is no opcode.
std::optional<std::string_view> OpcodeName(toy2AppOpcodes opcode);
std::optional<std::string_view> OpcodeName(App2ToyOpcodes opcode);

// Which of the toy's players runs a sequence.
enum class SequenceType : std::uint8_t {
    MOTOR = 0,
    HIGH_LEVEL = 1,
    AUDIO_CH1 = 2,
    AUDIO_CH2 = 3,
    MANUAL_HLS = 4,
    MANUAL_MOTOR = 5,
};

// Bit numbers in the stop mask of STOP_SEQUENCE.
enum class StopSequenceBitOffset : std::uint8_t {
    HL_SEQUENCE = 0,
    MOTOR_SEQUENCE = 1,
    ALL_AUDIO = 2,
    AUDIO_CH1 = 3,
    AUDIO_CH2 = 4,
    HEAD_SEEK = 5,
};

enum class AuthenticationRequestType : std::uint8_t {
    CHECK_IF_ALREADY_AUTHENTICATED = 0,
    REQUEST_AUTHENTICATION = 1,
};

enum class SpecialMode : std::uint8_t {
    CHASE = 1,
    HIGH_ALERT = 2,
    GUARD_MODE = 3,
};

enum class SpecialModeState : std::uint8_t {
    STOPPED = 0,
    STARTED = 1,
};

enum class GuardModeAlarmState : std::uint8_t {
    COMPLETED = 0,
    SOUNDING = 1,
};

// The value's enumerator name, or nothing for a byte without one (the toy's messages carry
// these enumerations as raw bytes).
std::optional<std::string_view> EnumName(SequenceType value);
std::optional<std::string_view> EnumName(SpecialMode value);
std::optional<std::string_view> EnumName(SpecialModeState value);
std::optional<std::string_view> EnumName(GuardModeAlarmState value);

// Bit numbers of gesture byte 1 (the low half of the 16-bit gesture state).
enum class GestureStateByte1Offset : std::uint8_t {
    LOW_G = 0,
    ON_NOSE = 1,
    ON_BACK = 2,
    UPRIGHT = 3,
    UPSIDE_DOWN = 4,
    ON_SIDE = 5,
    HIT_OBJECT = 6,
    SHAKEN = 7,
};

// Bit numbers of gesture byte 2 (the high half of the 16-bit gesture state).
enum class GestureStateByte2Offset : std::uint8_t {
    SET_DOWN = 0,
    PICKED_UP = 1,
    FALLING = 2,
    SHAKEN_MOVED = 3,
    PUSHED = 4,
    FLYING = 5,
    TAPPED = 6,
    ON_GROUND = 7,
};

enum class AppModeSignalCodes : std::uint8_t {
    APP_MODE_SIGNAL_DISCONNECT = 0,
    APP_MODE_SIGNAL_KEEP_ALIVE = 141,
};

enum class BLE_DESTINATION : std::uint8_t {
    TOY = 0,
    NORDIC = 1,
};

inline constexpr std::array<std::uint8_t, 2> KeepAlive{80, 141};
inline constexpr std::array<std::uint8_t, 2> ExitAppMode{80, 0};
inline constexpr std::array<std::uint8_t, 2> PowerDown{80, 145};
inline constexpr std::array<std::uint8_t, 2> QuerySpecialMode{8, 1};

// Stop masks.
inline constexpr std::uint8_t STOP_ALL = 0x27;
inline constexpr std::uint8_t STOP_ALL_EXCEPT_AUDIO = 0x23;

inline constexpr std::uint16_t SEQ_MANUAL_START_INDEX = 1000;

// Sequence-command words; a delay carries its argument in the low 12 bits.
inline constexpr std::uint16_t HL_DELAY = 0x1000;
inline constexpr std::uint16_t DRIVING_COMMAND = 0xD000;
inline constexpr std::uint16_t DRIVING_SET_DRV_SPEED = 0x0C00;
inline constexpr std::uint16_t SET_DRIVING_SPEED = DRIVING_COMMAND + DRIVING_SET_DRV_SPEED;
inline constexpr std::uint16_t DRIVING_SPEED_MASK = 0xFF;

}  // namespace kelvan::BLECodes
