#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The command packets the toy understands, read from the bytes a central wrote.
namespace sim::cmd {

// The 6 bytes that identify a phone to the toy.
using PhoneId = std::array<std::uint8_t, 6>;

struct SetRawImuReporting {
    bool on;
};
struct RequestGestureState {};
struct RequestButtonState {};
struct Authenticate {
    std::uint8_t request;  // AuthenticationRequestType, unchecked
    PhoneId phone;
};
struct SetInfraredReporting {
    bool on;
};
struct QuerySpecialMode {
    std::uint8_t mode;
};
struct SetGuardMode {
    bool on;
};
struct DecrementSqueakLevel {};
struct SetSqueakLevel {
    std::uint8_t level;
};
struct GetSqueakLevel {};
struct QueryDrivingSpeed {};
struct QueryDrivingDirection {};
struct StartAudioPlaylist {
    std::uint16_t id;
};
struct EnqueueSequenceWords {
    std::vector<std::uint16_t> words;
};
struct StopSequenceQueue {};
struct CheckSequenceQueueFreeSpace {};
struct LedTarget {
    std::uint8_t index;
    std::uint8_t intensity;
    std::uint8_t fade;
};
struct SetLeds {
    std::vector<LedTarget> leds;
};
struct PlaySequence {
    std::uint8_t type;  // SequenceType, unchecked
    std::uint16_t id;
};
struct StopSequence {
    std::uint8_t mask;
};
struct CheckToyVolume {};
struct SetToyVolume {
    std::uint8_t volume;
};
struct RequestBatteryLevel {};
struct RequestFirmwareVersion {};
struct FactoryReset {};
struct AppModeSignal {
    std::uint16_t signal;
};
struct SetDrivingDirection {
    std::int8_t direction;
};
struct SetDrivingSpeed {
    std::int8_t speed;
};
struct SetDrivingDistance {
    std::int8_t distance;
};
struct SetDrivingSpeedAndDirection {
    std::int8_t speed;
    std::int8_t direction;
};
struct SetPidParameters {
    std::uint8_t index;
    std::uint32_t p, i, d;
};
struct RequestPidParameters {
    std::uint8_t index;
};
// An opcode of the protocol that this toy does not act on.
struct Unsupported {
    std::uint8_t opcode;
};

using ToyCommand =
    std::variant<SetRawImuReporting, RequestGestureState, RequestButtonState, Authenticate,
                 SetInfraredReporting, QuerySpecialMode, SetGuardMode, DecrementSqueakLevel,
                 SetSqueakLevel, GetSqueakLevel, QueryDrivingSpeed, QueryDrivingDirection,
                 StartAudioPlaylist, EnqueueSequenceWords, StopSequenceQueue,
                 CheckSequenceQueueFreeSpace, SetLeds, PlaySequence, StopSequence, CheckToyVolume,
                 SetToyVolume, RequestBatteryLevel, RequestFirmwareVersion, FactoryReset,
                 AppModeSignal, SetDrivingDirection, SetDrivingSpeed, SetDrivingDistance,
                 SetDrivingSpeedAndDirection, SetPidParameters, RequestPidParameters, Unsupported>;

// A packet read: the command, or why there is none.
struct Reading {
    std::optional<ToyCommand> command;
    std::string problem;
};

// Reads one packet. Bytes past a command's layout are ignored; a packet shorter than its
// layout, one with an unknown opcode or a malformed payload gives no command and a problem.
Reading ReadToyCommand(std::span<const std::uint8_t> packet);

}  // namespace sim::cmd
