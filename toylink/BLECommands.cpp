// The toy's commands: one operation each, all written through SendData2Toy.
#include <vector>

#include "engine/Log.h"
#include "platform/BleCentral.h"
#include "protocol/Commands.h"
#include "protocol/HexText.h"
#include "protocol/SetPIDParametersLog.h"
#include "toylink/BLEManager.h"

namespace kelvan {

bool BLEManager::SendData2Toy(Bytes data) {
    if (!_isConnected) return false;
    auto* central = Central();
    if (!central) return false;
    if (EnableLog) LogDataReceived("Tx: ", data);
    const platform::BleCentral::Bytes packet(data.begin(), data.end());
    central->WriteCharacteristic(
        _deviceAddress, std::string(SERVICE_UUID), std::string(WRITE_CHARACTERISTIC), packet,
        static_cast<int>(packet.size()), false,
        Guarded([this](const std::string&) { PlatformLog("Write Succeeded"); }));
    return true;
}

void BLEManager::SendString2Toy(std::string_view hexString) {
    const std::vector<std::uint8_t> bytes = HexTextToBytes(hexString);
    SendData2Toy(Bytes(bytes));
}

void BLEManager::SendString2Toy(std::string_view hexString, BLECodes::BLE_DESTINATION destination) {
    if (destination == BLECodes::BLE_DESTINATION::TOY) SendString2Toy(hexString);
}

void BLEManager::SendKeepalive() {
    SendData2Toy(Commands::SendKeepalive());
}
void BLEManager::RequestBatteryLevel() {
    SendData2Toy(Commands::RequestBatteryLevel());
}
void BLEManager::SendDisconnectMessageToToy() {
    SendData2Toy(Commands::SendDisconnectMessageToToy());
}
void BLEManager::ExitAppMode() {
    SendData2Toy(Commands::ExitAppMode());
}
void BLEManager::AppModeSignal(std::int16_t signal) {
    SendData2Toy(Commands::AppModeSignal(signal));
}

void BLEManager::PowerDownToy() {
    if (_isShuttingDown) return;
    _isShuttingDown = true;
    for (const Packet& packet : Commands::PowerDownToy())
        SendData2Toy(packet);
}

void BLEManager::SetRawIMUDataReporting(std::uint8_t val) {
    SendData2Toy(Commands::SetRawIMUDataReporting(val));
}
void BLEManager::RequestGestureState() {
    SendData2Toy(Commands::RequestGestureState());
}
void BLEManager::RequestButtonState() {
    SendData2Toy(Commands::RequestButtonState());
}

void BLEManager::SendAuthenticationRequest(std::uint8_t request) {
    const std::vector<std::uint8_t> packet =
        Commands::SendAuthenticationRequest(request, authenticationID);
    SendData2Toy(Bytes(packet));
}

void BLEManager::SetIRStateReporting(std::uint16_t val) {
    SendData2Toy(Commands::SetIRStateReporting(val));
}
void BLEManager::QuerySpecialModeState(SpecialMode mode) {
    SendData2Toy(Commands::QuerySpecialModeState(mode));
}
void BLEManager::RequestChaseModeState() {
    SendData2Toy(Commands::RequestChaseModeState());
}
void BLEManager::TriggerGuardMode() {
    SendData2Toy(Commands::TriggerGuardMode());
}
void BLEManager::ExitGuardMode() {
    SendData2Toy(Commands::ExitGuardMode());
}
void BLEManager::DecrementSqueakLevel() {
    SendData2Toy(Commands::DecrementSqueakLevel());
}
void BLEManager::SetSqueakLevel(std::uint16_t val) {
    SendData2Toy(Commands::SetSqueakLevel(val));
}
void BLEManager::GetSqueakLevel() {
    SendData2Toy(Commands::GetSqueakLevel());
}
void BLEManager::QueryDrivingSpeed() {
    SendData2Toy(Commands::QueryDrivingSpeed());
}
void BLEManager::QueryDrivingDirection() {
    SendData2Toy(Commands::QueryDrivingDirection());
}
void BLEManager::StartAudioPlaylist(std::uint16_t val) {
    SendData2Toy(Commands::StartAudioPlaylist(val));
}
void BLEManager::EnqueueSequenceCommand(std::uint16_t val) {
    SendData2Toy(Commands::EnqueueSequenceCommand(val));
}
void BLEManager::EnqueueNoseToFaceForwardThenStopDriving() {
    SendData2Toy(Commands::EnqueueNoseToFaceForwardThenStopDriving());
}
void BLEManager::EnqueueStopDriving() {
    SendData2Toy(Commands::EnqueueStopDriving());
}
void BLEManager::StopSequenceQueuePlayback() {
    SendData2Toy(Commands::StopSequenceQueuePlayback());
}
void BLEManager::CheckSequenceQueueFreespace() {
    SendData2Toy(Commands::CheckSequenceQueueFreespace());
}

void BLEManager::SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
                        std::uint8_t led0FadeDuration) {
    SendData2Toy(Commands::SetLED(led0Index, led0TargetIntensity, led0FadeDuration));
}
void BLEManager::SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
                        std::uint8_t led0FadeDuration, std::uint8_t led1Index,
                        std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration) {
    SendData2Toy(Commands::SetLED(led0Index, led0TargetIntensity, led0FadeDuration, led1Index,
                                  led1TargetIntensity, led1FadeDuration));
}
void BLEManager::SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
                        std::uint8_t led0FadeDuration, std::uint8_t led1Index,
                        std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration,
                        std::uint8_t led2Index, std::uint8_t led2TargetIntensity,
                        std::uint8_t led2FadeDuration) {
    SendData2Toy(Commands::SetLED(led0Index, led0TargetIntensity, led0FadeDuration, led1Index,
                                  led1TargetIntensity, led1FadeDuration, led2Index,
                                  led2TargetIntensity, led2FadeDuration));
}

void BLEManager::PlaySequence(std::uint8_t sequenceType, std::int16_t index) {
    SendData2Toy(Commands::PlaySequence(sequenceType, index));
}
bool BLEManager::StartSequence(SequenceType type, std::uint16_t index) {
    return SendData2Toy(Commands::StartSequence(type, index));
}
void BLEManager::StopSequenceAll() {
    SendData2Toy(Commands::StopSequenceAll());
}
void BLEManager::StopSequenceAllExceptAudio() {
    SendData2Toy(Commands::StopSequenceAllExceptAudio());
}
void BLEManager::StopSequenceType(BLECodes::StopSequenceBitOffset offset) {
    SendData2Toy(Commands::StopSequenceType(offset));
}
void BLEManager::CheckToyVolume() {
    SendData2Toy(Commands::CheckToyVolume());
}
void BLEManager::SetToyVolume(std::uint8_t volume) {
    SendData2Toy(Commands::SetToyVolume(volume));
}
void BLEManager::RequestFirmwareVersion() {
    SendData2Toy(Commands::RequestFirmwareVersion());
}
void BLEManager::SetRCDrivingDirection(std::int8_t direction) {
    SendData2Toy(Commands::SetRCDrivingDirection(direction));
}
void BLEManager::SetRCDrivingSpeed(std::int8_t speed) {
    SendData2Toy(Commands::SetRCDrivingSpeed(speed));
}
void BLEManager::SetRCDrivingDistance(std::int8_t distance) {
    SendData2Toy(Commands::SetRCDrivingDistance(distance));
}
void BLEManager::SetRCDrivingSpeedAndDirection(std::int8_t speed, std::int8_t direction) {
    SendData2Toy(Commands::SetRCDrivingSpeedAndDirection(speed, direction));
}

void BLEManager::SetPIDParameters(std::uint8_t index, std::uint32_t pValue, std::uint32_t iValue,
                                  std::uint32_t dValue) {
    PlatformLog(SetPIDParametersLogLine(index, pValue, iValue, dValue));
    SendData2Toy(Commands::SetPIDParameters(index, pValue, iValue, dValue));
}
void BLEManager::RequestPIDParameters(std::uint8_t index) {
    SendData2Toy(Commands::RequestPIDParameters(index));
}

}  // namespace kelvan
