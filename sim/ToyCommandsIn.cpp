#include "sim/ToyCommandsIn.h"

#include <cstddef>
#include <string>
#include <utility>

#include "protocol/BLECodes.h"

namespace sim::cmd {

namespace {

using Op = kelvan::BLECodes::App2ToyOpcodes;
using Packet = std::span<const std::uint8_t>;

std::uint16_t U16(Packet p, std::size_t at) {
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

std::uint32_t U32(Packet p, std::size_t at) {
    return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
           (static_cast<std::uint32_t>(p[at + 2]) << 16) |
           (static_cast<std::uint32_t>(p[at + 3]) << 24);
}

std::int8_t Signed(std::uint8_t b) {
    return static_cast<std::int8_t>(b);
}

Reading Ok(ToyCommand command) {
    return Reading{std::move(command), {}};
}

Reading Problem(std::string text) {
    return Reading{std::nullopt, std::move(text)};
}

Reading Short(std::size_t need, std::size_t have) {
    return Problem("too short: needs " + std::to_string(need) + " bytes, has " +
                   std::to_string(have));
}

Reading ReadEnqueue(Packet p) {
    if (p.size() < 3) return Short(3, p.size());
    if ((p.size() - 1) % 2 != 0) return Problem("a sequence word is cut in half");
    EnqueueSequenceWords enqueue;
    for (std::size_t at = 1; at + 1 < p.size(); at += 2)
        enqueue.words.push_back(U16(p, at));
    return Ok(std::move(enqueue));
}

Reading ReadLeds(Packet p) {
    if (p.size() < 4) return Short(4, p.size());
    if ((p.size() - 1) % 3 != 0) return Problem("an LED triple is incomplete");
    SetLeds leds;
    for (std::size_t at = 1; at + 2 < p.size(); at += 3)
        leds.leds.push_back({p[at], p[at + 1], p[at + 2]});
    return Ok(std::move(leds));
}

Reading ReadAuthentication(Packet p) {
    if (p.size() < 8) return Short(8, p.size());
    Authenticate auth{p[1], {}};
    for (std::size_t i = 0; i < auth.phone.size(); ++i)
        auth.phone[i] = p[2 + i];
    return Ok(auth);
}

Reading ReadAppModeSignal(Packet p) {
    if (p.size() < 2) return Short(2, p.size());
    // The two-byte form carries the signal's low byte only.
    const std::uint16_t signal = p.size() >= 3 ? U16(p, 1) : p[1];
    return Ok(AppModeSignal{signal});
}

}  // namespace

Reading ReadToyCommand(Packet p) {
    if (p.empty()) return Problem("empty packet");
    // Each case checks the length its layout needs before reading past the opcode.
    auto need = [&](std::size_t n) { return p.size() >= n; };
    switch (static_cast<Op>(p[0])) {
        case Op::SET_RAW_IMU_DATA_REPORTING:
            return need(2) ? Ok(SetRawImuReporting{p[1] != 0}) : Short(2, p.size());
        case Op::REQUEST_GESTURE_STATE:
            return Ok(RequestGestureState{});
        case Op::REQUEST_BUTTON_STATE:
            return Ok(RequestButtonState{});
        case Op::AUTHENTICATION_REQUEST:
            return ReadAuthentication(p);
        case Op::SET_IR_STATE_REPORTING:
            return need(2) ? Ok(SetInfraredReporting{p[1] != 0}) : Short(2, p.size());
        case Op::QUERY_SPECIAL_MODE_STATE:
            return need(2) ? Ok(QuerySpecialMode{p[1]}) : Short(2, p.size());
        case Op::TRIGGER_OR_EXIT_GUARD_MODE:
            return need(2) ? Ok(SetGuardMode{p[1] != 0}) : Short(2, p.size());
        case Op::DECREMENT_SQUEAK_LEVEL:
            return Ok(DecrementSqueakLevel{});
        case Op::SET_SQUEAK_LEVEL:
            return need(2) ? Ok(SetSqueakLevel{p[1]}) : Short(2, p.size());
        case Op::GET_SQUEAK_LEVEL:
            return Ok(GetSqueakLevel{});
        case Op::QUERY_DRIVING_SPEED:
            return Ok(QueryDrivingSpeed{});
        case Op::QUERY_DRIVING_DIRECTION:
            return Ok(QueryDrivingDirection{});
        case Op::START_AUDIO_PLAYLIST:
            return need(3) ? Ok(StartAudioPlaylist{U16(p, 1)}) : Short(3, p.size());
        case Op::ENQUEUE_SEQUENCE_COMMAND:
            return ReadEnqueue(p);
        case Op::STOP_SEQUENCE_QUEUE_PLAYBACK:
            return Ok(StopSequenceQueue{});
        case Op::CHECK_SEQUENCE_QUEUE_FREESPACE:
            return Ok(CheckSequenceQueueFreeSpace{});
        case Op::SET_LED:
            return ReadLeds(p);
        case Op::PLAY_SEQUENCE:
            return need(4) ? Ok(PlaySequence{p[1], U16(p, 2)}) : Short(4, p.size());
        case Op::STOP_SEQUENCE:
            return need(2) ? Ok(StopSequence{p[1]}) : Short(2, p.size());
        case Op::CHECK_TOY_VOLUME:
            return Ok(CheckToyVolume{});
        case Op::SET_TOY_VOLUME:
            return need(2) ? Ok(SetToyVolume{p[1]}) : Short(2, p.size());
        case Op::REQUEST_BATTERY_LEVEL:
            return Ok(RequestBatteryLevel{});
        case Op::REQUEST_FIRMWARE_VERSION:
            return Ok(RequestFirmwareVersion{});
        case Op::PERFORM_FACTORY_RESET:
            return Ok(FactoryReset{});
        case Op::APP_MODE_SIGNAL:
            return ReadAppModeSignal(p);
        case Op::SET_RC_DRIVING_DIRECTION:
            return need(2) ? Ok(SetDrivingDirection{Signed(p[1])}) : Short(2, p.size());
        case Op::SET_RC_DRIVING_SPEED:
            return need(2) ? Ok(SetDrivingSpeed{Signed(p[1])}) : Short(2, p.size());
        case Op::SET_RC_DRIVING_DISTANCE:
            return need(2) ? Ok(SetDrivingDistance{Signed(p[1])}) : Short(2, p.size());
        case Op::SET_RC_DRIVING_SPEED_AND_DIR:
            // Bytes 2 to 4 are reserved.
            return need(6) ? Ok(SetDrivingSpeedAndDirection{Signed(p[1]), Signed(p[5])})
                           : Short(6, p.size());
        case Op::SET_PID_PARAMETERS:
            return need(14) ? Ok(SetPidParameters{p[1], U32(p, 2), U32(p, 6), U32(p, 10)})
                            : Short(14, p.size());
        case Op::REQUEST_PID_PARAMETERS:
            return need(2) ? Ok(RequestPidParameters{p[1]}) : Short(2, p.size());
        case Op::SET_IR_TRANSMITTING:
        case Op::SET_TELEMETRY_DATA_REPORTING:
        case Op::INDICATE_GUARD_MODE_ALARM_SOUNDING:
        case Op::REQUEST_BALANCE_CALIBRATION_VALUES:
        case Op::REQUEST_HEAD_SERVO_CALIBRATION_VALUES:
        case Op::SET_HEAD_SERVO_CALIBRATION_VALUE:
            return Ok(Unsupported{p[0]});
    }
    return Problem("unknown opcode " + std::to_string(p[0]));
}

}  // namespace sim::cmd
