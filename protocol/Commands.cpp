#include "protocol/Commands.h"

#include <string>

#include "protocol/HexText.h"

namespace kelvan::Commands {

namespace {

using BLECodes::App2ToyOpcodes;

// Sequence-command word that turns the toy's nose to face forward.
constexpr std::uint16_t kNoseToFaceForward = 0x8C00;
constexpr std::uint16_t kDelayOneSecond = BLECodes::HL_DELAY | 1000;
constexpr std::uint16_t kStopDriving = BLECodes::SET_DRIVING_SPEED | 0;

constexpr std::uint8_t kGuardModeOn = 1;
constexpr std::uint8_t kGuardModeOff = 0;
constexpr std::uint8_t kZero = 0;

constexpr std::uint8_t Op(App2ToyOpcodes opcode) {
    return static_cast<std::uint8_t>(opcode);
}
constexpr std::uint8_t Low(std::uint32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}
constexpr std::uint8_t High(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}
constexpr std::uint8_t Byte(std::int8_t value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

Packet SendKeepalive() {
    return Packet::Of(BLECodes::KeepAlive);
}

Packet SendDisconnectMessageToToy() {
    return Packet::Of(BLECodes::ExitAppMode);
}

Packet ExitAppMode() {
    return Packet::Of(BLECodes::ExitAppMode);
}

Packet AppModeSignal(std::int16_t signal) {
    const auto word = static_cast<std::uint16_t>(signal);
    return Packet::Of(Op(App2ToyOpcodes::APP_MODE_SIGNAL), Low(word), High(word));
}

std::array<Packet, 2> PowerDownToy() {
    return {Packet::Of(BLECodes::KeepAlive), Packet::Of(BLECodes::PowerDown)};
}

Packet RequestBatteryLevel() {
    return Packet::Of(Op(App2ToyOpcodes::REQUEST_BATTERY_LEVEL));
}

Packet SetRawIMUDataReporting(std::uint8_t val) {
    return Packet::Of(Op(App2ToyOpcodes::SET_RAW_IMU_DATA_REPORTING), val);
}

Packet RequestGestureState() {
    return Packet::Of(Op(App2ToyOpcodes::REQUEST_GESTURE_STATE));
}

Packet RequestButtonState() {
    return Packet::Of(Op(App2ToyOpcodes::REQUEST_BUTTON_STATE));
}

Packet SetIRStateReporting(std::uint16_t val) {
    return Packet::Of(Op(App2ToyOpcodes::SET_IR_STATE_REPORTING), Low(val));
}

Packet QuerySpecialModeState(BLECodes::SpecialMode mode) {
    return Packet::Of(Op(App2ToyOpcodes::QUERY_SPECIAL_MODE_STATE),
                      static_cast<std::uint8_t>(mode));
}

Packet RequestChaseModeState() {
    return Packet::Of(BLECodes::QuerySpecialMode);
}

Packet QueryDrivingSpeed() {
    return Packet::Of(Op(App2ToyOpcodes::QUERY_DRIVING_SPEED));
}

Packet QueryDrivingDirection() {
    return Packet::Of(Op(App2ToyOpcodes::QUERY_DRIVING_DIRECTION));
}

Packet CheckSequenceQueueFreespace() {
    return Packet::Of(Op(App2ToyOpcodes::CHECK_SEQUENCE_QUEUE_FREESPACE));
}

Packet CheckToyVolume() {
    return Packet::Of(Op(App2ToyOpcodes::CHECK_TOY_VOLUME));
}

Packet RequestFirmwareVersion() {
    return Packet::Of(Op(App2ToyOpcodes::REQUEST_FIRMWARE_VERSION));
}

Packet RequestPIDParameters(std::uint8_t index) {
    return Packet::Of(Op(App2ToyOpcodes::REQUEST_PID_PARAMETERS), index);
}

std::vector<std::uint8_t> SendAuthenticationRequest(std::uint8_t request,
                                                    std::string_view authenticationID) {
    // Built as hexadecimal text ("04-01" + id) so that the id's digits are packed like any
    // packet typed by hand, whatever else the id holds.
    const std::array<std::uint8_t, 1> opcode{Op(App2ToyOpcodes::AUTHENTICATION_REQUEST)};
    std::string text = FormatHexBytes(opcode);
    text += '-';
    text += FormatHexBytes({&request, 1});
    text += authenticationID;
    return HexTextToBytes(text);
}

Packet TriggerGuardMode() {
    return Packet::Of(Op(App2ToyOpcodes::TRIGGER_OR_EXIT_GUARD_MODE), kGuardModeOn);
}

Packet ExitGuardMode() {
    return Packet::Of(Op(App2ToyOpcodes::TRIGGER_OR_EXIT_GUARD_MODE), kGuardModeOff);
}

Packet DecrementSqueakLevel() {
    return Packet::Of(Op(App2ToyOpcodes::DECREMENT_SQUEAK_LEVEL));
}

Packet SetSqueakLevel(std::uint16_t val) {
    return Packet::Of(Op(App2ToyOpcodes::SET_SQUEAK_LEVEL), Low(val));
}

Packet GetSqueakLevel() {
    return Packet::Of(Op(App2ToyOpcodes::GET_SQUEAK_LEVEL));
}

Packet StartAudioPlaylist(std::uint16_t val) {
    return Packet::Of(Op(App2ToyOpcodes::START_AUDIO_PLAYLIST), Low(val), High(val));
}

Packet EnqueueSequenceCommand(std::uint16_t val) {
    return Packet::Of(Op(App2ToyOpcodes::ENQUEUE_SEQUENCE_COMMAND), Low(val), High(val));
}

Packet EnqueueNoseToFaceForwardThenStopDriving() {
    return Packet::Of(Op(App2ToyOpcodes::ENQUEUE_SEQUENCE_COMMAND), Low(kNoseToFaceForward),
                      High(kNoseToFaceForward), Low(kDelayOneSecond), High(kDelayOneSecond),
                      Low(kStopDriving), High(kStopDriving));
}

Packet EnqueueStopDriving() {
    return Packet::Of(Op(App2ToyOpcodes::ENQUEUE_SEQUENCE_COMMAND), Low(kDelayOneSecond),
                      High(kDelayOneSecond), Low(kStopDriving), High(kStopDriving));
}

Packet StopSequenceQueuePlayback() {
    return Packet::Of(Op(App2ToyOpcodes::STOP_SEQUENCE_QUEUE_PLAYBACK));
}

Packet PlaySequence(std::uint8_t sequenceType, std::int16_t index) {
    const auto word = static_cast<std::uint16_t>(index);
    return Packet::Of(Op(App2ToyOpcodes::PLAY_SEQUENCE), sequenceType, Low(word), High(word));
}

Packet StartSequence(BLECodes::SequenceType type, std::uint16_t index) {
    return Packet::Of(Op(App2ToyOpcodes::PLAY_SEQUENCE), static_cast<std::uint8_t>(type),
                      Low(index), High(index));
}

Packet StopSequenceAll() {
    return Packet::Of(Op(App2ToyOpcodes::STOP_SEQUENCE), BLECodes::STOP_ALL);
}

Packet StopSequenceAllExceptAudio() {
    return Packet::Of(Op(App2ToyOpcodes::STOP_SEQUENCE), BLECodes::STOP_ALL_EXCEPT_AUDIO);
}

Packet StopSequenceType(BLECodes::StopSequenceBitOffset offset) {
    const auto bit = static_cast<unsigned>(offset);
    const auto mask = static_cast<std::uint8_t>(bit < 8 ? 1u << bit : 0u);
    return Packet::Of(Op(App2ToyOpcodes::STOP_SEQUENCE), mask);
}

Packet SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
              std::uint8_t led0FadeDuration) {
    return Packet::Of(Op(App2ToyOpcodes::SET_LED), led0Index, led0TargetIntensity,
                      led0FadeDuration);
}

Packet SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
              std::uint8_t led0FadeDuration, std::uint8_t led1Index,
              std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration) {
    return Packet::Of(Op(App2ToyOpcodes::SET_LED), led0Index, led0TargetIntensity, led0FadeDuration,
                      led1Index, led1TargetIntensity, led1FadeDuration);
}

Packet SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
              std::uint8_t led0FadeDuration, std::uint8_t led1Index,
              std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration,
              std::uint8_t led2Index, std::uint8_t led2TargetIntensity,
              std::uint8_t led2FadeDuration) {
    return Packet::Of(Op(App2ToyOpcodes::SET_LED), led0Index, led0TargetIntensity, led0FadeDuration,
                      led1Index, led1TargetIntensity, led1FadeDuration, led2Index,
                      led2TargetIntensity, led2FadeDuration);
}

Packet SetToyVolume(std::uint8_t volume) {
    return Packet::Of(Op(App2ToyOpcodes::SET_TOY_VOLUME), volume);
}

Packet SetRCDrivingDirection(std::int8_t direction) {
    return Packet::Of(Op(App2ToyOpcodes::SET_RC_DRIVING_DIRECTION), Byte(direction));
}

Packet SetRCDrivingSpeed(std::int8_t speed) {
    return Packet::Of(Op(App2ToyOpcodes::SET_RC_DRIVING_SPEED), Byte(speed));
}

Packet SetRCDrivingDistance(std::int8_t distance) {
    return Packet::Of(Op(App2ToyOpcodes::SET_RC_DRIVING_DISTANCE), Byte(distance));
}

Packet SetRCDrivingSpeedAndDirection(std::int8_t speed, std::int8_t direction) {
    return Packet::Of(Op(App2ToyOpcodes::SET_RC_DRIVING_SPEED_AND_DIR), Byte(speed), kZero, kZero,
                      kZero, Byte(direction));
}

Packet SetPIDParameters(std::uint8_t index, std::uint32_t pValue, std::uint32_t iValue,
                        std::uint32_t dValue) {
    return Packet::Of(Op(App2ToyOpcodes::SET_PID_PARAMETERS), index,  //
                      Low(pValue), Low(pValue >> 8), Low(pValue >> 16), Low(pValue >> 24),
                      Low(iValue), Low(iValue >> 8), Low(iValue >> 16), Low(iValue >> 24),
                      Low(dValue), Low(dValue >> 8), Low(dValue >> 16), Low(dValue >> 24));
}

std::vector<std::uint8_t> SendString2Toy(std::string_view hexString) {
    return HexTextToBytes(hexString);
}

std::optional<std::vector<std::uint8_t>> SendString2Toy(std::string_view hexString,
                                                        BLECodes::BLE_DESTINATION destination) {
    if (destination != BLECodes::BLE_DESTINATION::TOY) return std::nullopt;
    return HexTextToBytes(hexString);
}

}  // namespace kelvan::Commands
