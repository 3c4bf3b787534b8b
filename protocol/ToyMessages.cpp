#include "protocol/ToyMessages.h"

#include <algorithm>

#include "protocol/LittleEndian.h"

namespace kelvan::ToyMessages {

namespace {

constexpr std::array<std::uint8_t, 3> kSensorSeesBall{0x70, 0x00, 0x00};

// Reads the fields of one layout. A field past the end reads as 0 and marks the message too
// short; the furthest field read is the length the layout needs.
class FieldReader {
  public:
    explicit FieldReader(std::span<const std::uint8_t> message) : message_(message) {}

    std::uint8_t U8(int offset) { return static_cast<std::uint8_t>(Read(offset, 1)); }
    std::int8_t I8(int offset) { return static_cast<std::int8_t>(Read(offset, 1)); }
    std::uint16_t U16(int offset) { return static_cast<std::uint16_t>(Read(offset, 2)); }
    std::uint32_t U32(int offset) { return Read(offset, 4); }
    std::array<std::uint8_t, 3> Bytes3(int offset) {
        return {U8(offset), U8(offset + 1), U8(offset + 2)};
    }

    // The parsed value, or TooShort when a field was missing.
    template <class Message>
    ToyMessage Result(const Message& message) const {
        if (!complete_) return TooShort{message_[0], message_.size(), needed_};
        return message;
    }

  private:
    std::uint32_t Read(int offset, int numBytes) {
        needed_ = std::max(needed_, static_cast<std::size_t>(offset + numBytes));
        const auto value = readLEValue(message_, offset, numBytes);
        if (!value) complete_ = false;
        return value.value_or(0);
    }

    std::span<const std::uint8_t> message_;
    std::size_t needed_ = 1;
    bool complete_ = true;
};

}  // namespace

bool IRState::left() const {
    return leftBytes == kSensorSeesBall;
}

bool IRState::right() const {
    return rightBytes == kSensorSeesBall;
}

bool TextChunk::operator==(const TextChunk& other) const {
    return kind == other.kind && std::ranges::equal(bytes, other.bytes);
}

ToyMessage Parse(std::span<const std::uint8_t> message) {
    if (message.empty()) return TooShort{0, 0, 1};

    using BLECodes::toy2AppOpcodes;
    const std::uint8_t opcode = message[0];
    FieldReader r(message);
    switch (static_cast<toy2AppOpcodes>(opcode)) {
        case toy2AppOpcodes::RAW_IMU_DATA:
            return r.Result(RawImuData{r.U32(1), r.U16(5), r.U16(7), r.U16(9), r.U16(11), r.U16(13),
                                       r.U16(15)});
        case toy2AppOpcodes::INDICATE_GESTURE_STATE:
            return r.Result(GestureState{r.U8(1), r.U8(2)});
        case toy2AppOpcodes::INDICATE_BUTTON_STATE:
            return r.Result(ButtonState{r.U16(1)});
        case toy2AppOpcodes::AUTHENTICATION_STATUS:
            return r.Result(AuthenticationStatus{r.U8(1)});
        case toy2AppOpcodes::INDICATE_IR_STATE:
            return r.Result(IRState{r.Bytes3(1), r.Bytes3(4)});
        case toy2AppOpcodes::SPECIAL_MODE_REPORTING:
            return r.Result(SpecialModeReporting{static_cast<BLECodes::SpecialMode>(r.U8(1)),
                                                 static_cast<BLECodes::SpecialModeState>(r.U8(2))});
        case toy2AppOpcodes::INDICATE_BALL_BUTTON_PRESSED:
            return r.Result(BallButtonPressed{r.U8(1)});
        case toy2AppOpcodes::INDICATE_SQUEAK_LEVEL:
            return r.Result(SqueakLevel{r.U8(1)});
        case toy2AppOpcodes::INDICATE_DRIVING_SPEED:
            return r.Result(DrivingSpeed{r.I8(1)});
        case toy2AppOpcodes::INDICATE_DRIVING_DIRECTION:
            return r.Result(DrivingDirection{r.I8(1)});
        case toy2AppOpcodes::INDICATE_SEQUENCE_QUEUE_FREESPACE:
            return r.Result(SequenceQueueFreespace{r.U8(1)});
        case toy2AppOpcodes::SEQUENCE_HAS_ENDED:
            return r.Result(
                SequenceHasEnded{static_cast<BLECodes::SequenceType>(r.U8(1)), r.U16(2)});
        case toy2AppOpcodes::INDICATE_TOY_VOLUME:
            return r.Result(ToyVolume{r.U8(1)});
        case toy2AppOpcodes::INDICATE_BATTERY_LEVEL:
            return r.Result(BatteryLevel{r.U8(1)});
        case toy2AppOpcodes::INDICATE_FIRMWARE_VERSION:
            return r.Result(FirmwareVersion{r.U8(1)});
        case toy2AppOpcodes::INDICATE_GUARD_MODE_ALARM_SOUNDING:
            return r.Result(GuardModeAlarm{static_cast<BLECodes::GuardModeAlarmState>(r.U8(1))});
        case toy2AppOpcodes::APP_MODE_SIGNAL:
            return r.Result(AppModeSignal{r.U16(1)});
        case toy2AppOpcodes::DEBUG_STRING:
        case toy2AppOpcodes::LOG_STRING:
        case toy2AppOpcodes::ERROR_STRING:
            return TextChunk{static_cast<toy2AppOpcodes>(opcode), message.subspan(1)};
        case toy2AppOpcodes::INDICATE_PID_PARAMETERS:
            return r.Result(PIDParameters{r.U8(1), r.U32(2), r.U32(6), r.U32(10)});
        case toy2AppOpcodes::TELEMETRY_DATA:
        case toy2AppOpcodes::INDICATE_BALANCE_CALIBRATION_VALUES:
        case toy2AppOpcodes::INDICATE_HEAD_SERVO_CALIBRATION_VALUES:
            break;
    }
    return Undecoded{opcode};
}

}  // namespace kelvan::ToyMessages
