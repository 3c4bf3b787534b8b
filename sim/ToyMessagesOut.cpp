#include "sim/ToyMessagesOut.h"

#include <algorithm>

namespace sim::out {

namespace {

using kelvan::BLECodes::toy2AppOpcodes;

// The infrared receivers' pattern for "ball seen".
constexpr std::uint8_t kSeenPattern[3] = {0x70, 0x00, 0x00};

Bytes Message(toy2AppOpcodes opcode) {
    return Bytes{static_cast<std::uint8_t>(opcode)};
}

Bytes Message(toy2AppOpcodes opcode, std::uint8_t value) {
    return Bytes{static_cast<std::uint8_t>(opcode), value};
}

void AppendU16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void AppendReceiver(Bytes& bytes, bool seen) {
    for (std::uint8_t b : kSeenPattern)
        bytes.push_back(seen ? b : 0x00);
}

}  // namespace

Bytes RawImuData(const ImuSample& sample) {
    Bytes bytes = Message(toy2AppOpcodes::RAW_IMU_DATA);
    AppendU32(bytes, sample.timestampMs);
    for (std::uint16_t a : sample.accel)
        AppendU16(bytes, a);
    for (std::uint16_t g : sample.gyro)
        AppendU16(bytes, g);
    return bytes;
}

Bytes GestureState(std::uint8_t byte1, std::uint8_t byte2) {
    Bytes bytes = Message(toy2AppOpcodes::INDICATE_GESTURE_STATE, byte1);
    bytes.push_back(byte2);
    return bytes;
}

Bytes ButtonState(std::uint16_t state) {
    Bytes bytes = Message(toy2AppOpcodes::INDICATE_BUTTON_STATE);
    AppendU16(bytes, state);
    return bytes;
}

Bytes AuthenticationStatus(std::uint8_t status) {
    return Message(toy2AppOpcodes::AUTHENTICATION_STATUS, status);
}

Bytes InfraredState(bool left, bool right) {
    Bytes bytes = Message(toy2AppOpcodes::INDICATE_IR_STATE);
    AppendReceiver(bytes, left);
    AppendReceiver(bytes, right);
    return bytes;
}

Bytes SpecialModeReport(kelvan::BLECodes::SpecialMode mode,
                        kelvan::BLECodes::SpecialModeState state) {
    Bytes bytes = Message(toy2AppOpcodes::SPECIAL_MODE_REPORTING, static_cast<std::uint8_t>(mode));
    bytes.push_back(static_cast<std::uint8_t>(state));
    return bytes;
}

Bytes SqueakLevel(std::uint8_t level) {
    return Message(toy2AppOpcodes::INDICATE_SQUEAK_LEVEL, level);
}

Bytes DrivingSpeed(std::int8_t speed) {
    return Message(toy2AppOpcodes::INDICATE_DRIVING_SPEED, static_cast<std::uint8_t>(speed));
}

Bytes DrivingDirection(std::int8_t direction) {
    return Message(toy2AppOpcodes::INDICATE_DRIVING_DIRECTION,
                   static_cast<std::uint8_t>(direction));
}

Bytes SequenceQueueFreeSpace(std::uint8_t freeWords) {
    return Message(toy2AppOpcodes::INDICATE_SEQUENCE_QUEUE_FREESPACE, freeWords);
}

Bytes SequenceEnded(std::uint8_t type, std::uint16_t id) {
    Bytes bytes = Message(toy2AppOpcodes::SEQUENCE_HAS_ENDED, type);
    AppendU16(bytes, id);
    return bytes;
}

Bytes ToyVolume(std::uint8_t volume) {
    return Message(toy2AppOpcodes::INDICATE_TOY_VOLUME, volume);
}

Bytes BatteryLevel(std::uint8_t percent) {
    return Message(toy2AppOpcodes::INDICATE_BATTERY_LEVEL, percent);
}

Bytes FirmwareVersion(std::uint8_t version) {
    return Message(toy2AppOpcodes::INDICATE_FIRMWARE_VERSION, version);
}

Bytes GuardModeAlarm(kelvan::BLECodes::GuardModeAlarmState state) {
    return Message(toy2AppOpcodes::INDICATE_GUARD_MODE_ALARM_SOUNDING,
                   static_cast<std::uint8_t>(state));
}

Bytes PidParameters(std::uint8_t index, std::uint32_t p, std::uint32_t i, std::uint32_t d) {
    Bytes bytes = Message(toy2AppOpcodes::INDICATE_PID_PARAMETERS, index);
    AppendU32(bytes, p);
    AppendU32(bytes, i);
    AppendU32(bytes, d);
    return bytes;
}

std::vector<Bytes> TextChunks(kelvan::BLECodes::toy2AppOpcodes kind, std::string_view text) {
    Bytes all(text.begin(), text.end());
    all.push_back(0);
    std::vector<Bytes> chunks;
    for (std::size_t start = 0; start < all.size(); start += kTextChunkBytes) {
        const std::size_t end = std::min(all.size(), start + kTextChunkBytes);
        Bytes chunk = Message(kind);
        chunk.insert(chunk.end(), all.begin() + static_cast<std::ptrdiff_t>(start),
                     all.begin() + static_cast<std::ptrdiff_t>(end));
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

}  // namespace sim::out
