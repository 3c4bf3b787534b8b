#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "protocol/BLECodes.h"

// One message from the toy parsed into a plain value; applying it to state and events is the
// link's job.
namespace kelvan::ToyMessages {

struct RawImuData {
    std::uint32_t dataTimeSTamp;
    std::uint16_t accelX, accelY, accelZ, gyroX, gyroY, gyroZ;
    bool operator==(const RawImuData&) const = default;
};

struct GestureState {
    std::uint8_t byte1, byte2;
    int CurrentGesture() const { return byte2 * 256 + byte1; }
    bool operator==(const GestureState&) const = default;
};

struct ButtonState {
    std::uint16_t state;
    bool docked() const { return (state & 2) != 0; }
    bool operator==(const ButtonState&) const = default;
};

struct AuthenticationStatus {
    std::uint8_t status;
    bool operator==(const AuthenticationStatus&) const = default;
};

// A sensor sees the ball only when its three bytes are exactly 70 00 00.
struct IRState {
    std::array<std::uint8_t, 3> leftBytes, rightBytes;
    bool left() const;
    bool right() const;
    bool operator==(const IRState&) const = default;
};

// Bytes without a named value are kept as they came.
struct SpecialModeReporting {
    BLECodes::SpecialMode mode;
    BLECodes::SpecialModeState state;
    bool operator==(const SpecialModeReporting&) const = default;
};

struct BallButtonPressed {
    std::uint8_t state;
    bool operator==(const BallButtonPressed&) const = default;
};

struct SqueakLevel {
    std::uint8_t level;
    bool operator==(const SqueakLevel&) const = default;
};

struct DrivingSpeed {
    std::int8_t speed;
    bool operator==(const DrivingSpeed&) const = default;
};

struct DrivingDirection {
    std::int8_t direction;
    bool operator==(const DrivingDirection&) const = default;
};

struct SequenceQueueFreespace {
    std::uint8_t freeSpace;
    bool operator==(const SequenceQueueFreespace&) const = default;
};

struct SequenceHasEnded {
    BLECodes::SequenceType type;
    std::uint16_t id;
    bool operator==(const SequenceHasEnded&) const = default;
};

struct ToyVolume {
    std::uint8_t volume;
    bool operator==(const ToyVolume&) const = default;
};

struct BatteryLevel {
    std::uint8_t level;
    bool operator==(const BatteryLevel&) const = default;
};

struct FirmwareVersion {
    std::uint8_t version;
    bool operator==(const FirmwareVersion&) const = default;
};

struct GuardModeAlarm {
    BLECodes::GuardModeAlarmState state;
    bool operator==(const GuardModeAlarm&) const = default;
};

struct AppModeSignal {
    std::uint16_t signal;
    bool operator==(const AppModeSignal&) const = default;
};

// The bytes after the opcode (possibly none), viewed inside the parsed message.
struct TextChunk {
    BLECodes::toy2AppOpcodes kind;
    std::span<const std::uint8_t> bytes;
    // Equal kinds and equal bytes, wherever they are stored.
    bool operator==(const TextChunk& other) const;
};

struct PIDParameters {
    std::uint8_t index;
    std::uint32_t PValue, IValue, DValue;
    bool operator==(const PIDParameters&) const = default;
};

// An opcode the app does not decode: 7, 147, 148 and any byte that is no toy opcode.
struct Undecoded {
    std::uint8_t opcode;
    bool operator==(const Undecoded&) const = default;
};

// A message shorter than its opcode's layout; an empty one is opcode 0, length 0, expected 1.
struct TooShort {
    std::uint8_t opcode;
    std::size_t length, expected;
    bool operator==(const TooShort&) const = default;
};

using ToyMessage =
    std::variant<RawImuData, GestureState, ButtonState, AuthenticationStatus, IRState,
                 SpecialModeReporting, BallButtonPressed, SqueakLevel, DrivingSpeed,
                 DrivingDirection, SequenceQueueFreespace, SequenceHasEnded, ToyVolume,
                 BatteryLevel, FirmwareVersion, GuardModeAlarm, AppModeSignal, TextChunk,
                 PIDParameters, Undecoded, TooShort>;

// Decodes the layout of the message's opcode; bytes after the layout are ignored. Never reads
// outside the message and never allocates.
ToyMessage Parse(std::span<const std::uint8_t> message);

}  // namespace kelvan::ToyMessages
