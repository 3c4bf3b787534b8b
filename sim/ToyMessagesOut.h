#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/BLECodes.h"
#include "sim/Outbox.h"

// The toy's notifications, built byte for byte: opcode first, then the payload, wider values
// least significant byte first.
namespace sim::out {

// Readings of the toy's motion sensor, as raw 16-bit words.
struct ImuSample {
    std::uint32_t timestampMs = 0;
    std::uint16_t accel[3] = {0, 0, 0};
    std::uint16_t gyro[3] = {0, 0, 0};
};

// The longest text chunk in one notification (a 20-byte notification less its opcode).
inline constexpr std::size_t kTextChunkBytes = 19;

Bytes RawImuData(const ImuSample& sample);
Bytes GestureState(std::uint8_t byte1, std::uint8_t byte2);
Bytes ButtonState(std::uint16_t state);
Bytes AuthenticationStatus(std::uint8_t status);
Bytes InfraredState(bool left, bool right);
Bytes SpecialModeReport(kelvan::BLECodes::SpecialMode mode,
                        kelvan::BLECodes::SpecialModeState state);
Bytes SqueakLevel(std::uint8_t level);
Bytes DrivingSpeed(std::int8_t speed);
Bytes DrivingDirection(std::int8_t direction);
Bytes SequenceQueueFreeSpace(std::uint8_t freeWords);
Bytes SequenceEnded(std::uint8_t type, std::uint16_t id);
Bytes ToyVolume(std::uint8_t volume);
Bytes BatteryLevel(std::uint8_t percent);
Bytes FirmwareVersion(std::uint8_t version);
Bytes GuardModeAlarm(kelvan::BLECodes::GuardModeAlarmState state);
Bytes PidParameters(std::uint8_t index, std::uint32_t p, std::uint32_t i, std::uint32_t d);
// A text as chunks of one text opcode (DEBUG_STRING, LOG_STRING or ERROR_STRING); the last
// chunk ends with the terminating zero byte.
std::vector<Bytes> TextChunks(kelvan::BLECodes::toy2AppOpcodes kind, std::string_view text);

}  // namespace sim::out
