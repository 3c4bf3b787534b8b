// The toy's messages: each notification decoded into kept state, link-log lines and an event.
#include <cstdio>
#include <string>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "protocol/BLECodes.h"
#include "protocol/ToyMessages.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

using namespace ToyMessages;

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// An enumeration value as its name, or its number when it has none.
template <typename E>
std::string EnumText(E value) {
    auto name = BLECodes::EnumName(value);
    return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}

std::string OpcodeText(std::uint8_t opcode) {
    auto name = BLECodes::OpcodeName(static_cast<BLECodes::toy2AppOpcodes>(opcode));
    return name ? std::string(*name) : std::to_string(opcode);
}

}  // namespace

BLEManager::PIDParametersEvent& BLEManager::OnPIDParametersReceived() {
    if (engine::Engine* current = engine::Engine::Current())
        return current->ClassWide<PIDParametersEvent>();
    // Without an engine nothing raises it; subscribers get an event that stays silent.
    static PIDParametersEvent silent;
    return silent;
}

void BLEManager::DataReceived(Bytes data) {
    static const std::string kReceived = "BLEManager/DataReceived\n";
    PlatformLog(kReceived);
    if (data.empty()) return;
    dataFromToyToApp.Raise(data);

    std::visit(Overloaded{
                   [&](const RawImuData& m) {
                       LogOutString("IMU Data: timeStamp=" + std::to_string(m.dataTimeSTamp) +
                                    ", AccelX=" + std::to_string(m.accelX) +
                                    ", AccelY=" + std::to_string(m.accelY) +
                                    ", AccelZ=" + std::to_string(m.accelZ) + ", GyroX=" +
                                    std::to_string(m.gyroX) + ", GyroY=" + std::to_string(m.gyroY) +
                                    ", GyroZ=" + std::to_string(m.gyroZ));
                       OnRawIMUDataReceived.Raise(m.dataTimeSTamp, m.accelX, m.accelY, m.accelZ,
                                                  m.gyroX, m.gyroY, m.gyroZ);
                   },
                   [&](const GestureState& m) {
                       CurrentGesture = m.CurrentGesture();
                       OnGestureStateReceived.Raise(data);
                   },
                   [&](const ButtonState& m) {
                       PlatformLog("Button data = " + std::to_string(data[0]) + " " +
                                   std::to_string(data[1]) + " " + std::to_string(data[2]));
                       PlatformLog("Button state = " + std::to_string(m.state));
                       _isDocked = m.docked();
                       PlatformLog(_isDocked ? "Kelvane is Docked" : "Kelvane is NOT Docked");
                   },
                   [&](const AuthenticationStatus& m) {
                       PlatformLog("BLEManager processAuthenticationStatus received " +
                                   std::to_string(m.status));
                       _isAuthenticated = m.status == 1;
                       if (_isAuthenticated) RememberAcceptedToy();
                       OnAuthenticationStatusReceived.Raise(m.status);
                   },
                   [&](const IRState& m) {
                       IRStateReceived = true;
                       _IRLeft = m.left();
                       _IRRight = m.right();
                   },
                   [&](const SpecialModeReporting& m) {
                       PlatformLog("Special Mode Reporting received - mode = " + EnumText(m.mode) +
                                   ", state = " + EnumText(m.state));
                       if (!OnSpecialModeReportingReceived.HasListeners()) return;
                       if (m.mode == SpecialMode::CHASE && m.state == SpecialModeState::STOPPED)
                           ChaseModeFoundBall = true;
                       OnSpecialModeReportingReceived.Raise(m.mode, m.state);
                   },
                   [&](const BallButtonPressed& m) { OnBallButtonPressed.Raise(m.state); },
                   [&](const SqueakLevel& m) {
                       PlatformLog("Squeak Level = " + std::to_string(m.level));
                       Global_SqueakFlag = true;
                       Global_SqueakLevel = m.level;
                       OnSqueakLevelReceived.Raise(m.level);
                   },
                   [&](const DrivingSpeed& m) {
                       PlatformLog("Driving Speed = " +
                                   std::to_string(static_cast<std::uint8_t>(m.speed)));
                       OnDrivingSpeedReceived.Raise(m.speed);
                   },
                   [&](const DrivingDirection& m) {
                       PlatformLog("Driving Direction = " +
                                   std::to_string(static_cast<std::uint8_t>(m.direction)));
                       OnDrivingDirectionReceived.Raise(m.direction);
                   },
                   [&](const SequenceQueueFreespace& m) {
                       LogOutString("SequenceQueueFreepace = " + std::to_string(m.freeSpace));
                   },
                   [&](const SequenceHasEnded& m) {
                       if (!OnSequenceEnded.HasListeners()) return;
                       EndSequenceId = static_cast<std::int16_t>(m.id);
                       OnSequenceEnded.Raise(m.type, m.id);
                   },
                   [&](const ToyVolume& m) {
                       LogOutString("Volume = " + std::to_string(m.volume));
                       OnToyVolumeReceived.Raise(m.volume);
                   },
                   [&](const BatteryLevel& m) {
                       _batteryLevel = m.level;
                       LogOutString("BatteryLevel = " + std::to_string(m.level));
                       OnBatteryLevelReceived.Raise(m.level);
                   },
                   [&](const FirmwareVersion& m) {
                       LogOutString("FirmwareVersion = " + std::to_string(m.version));
                       OnFirmwareVersionReceived.Raise(m.version);
                   },
                   [&](const GuardModeAlarm& m) {
                       LogOutString("Guard Mode Alarm Sounding");
                       OnGuardModeAlarmReceived.Raise(m.state);
                   },
                   [&](const ToyMessages::AppModeSignal& m) {
                       LogOutString("AppModeSignal = " + std::to_string(m.signal));
                       OnAppModeSignalReceived.Raise(m.signal);
                   },
                   [&](const TextChunk& m) { DecodeText(m); },
                   [&](const PIDParameters& m) {
                       OnPIDParametersReceived().Raise(m.index, m.PValue, m.IValue, m.DValue);
                   },
                   [&](const Undecoded&) {},
                   [&](const TooShort& m) {
                       PlatformLog("BLEManager: message too short for opcode " +
                                   OpcodeText(m.opcode) + ": " + std::to_string(m.length) + " of " +
                                   std::to_string(m.expected) + " bytes; ignored");
                   },
               },
               Parse(data));

    LogDataReceived("App Rx: ", data);
}

void BLEManager::DecodeText(const TextChunk& chunk) {
    PlatformLog(AsciiText(chunk.bytes));
    if (auto text = _texts.Add(chunk.kind, chunk.bytes)) LogOutString(*text);
    if (_texts.droppedOverlong())
        engine::Debug::LogWarning(
            "BLEManager: a toy text grew past its limit without an end and was dropped");
}

void BLEManager::AddToLogString(std::string_view str) {
    if (_log.Add(str)) engine::Debug::Log("truncating long log string");
}

void BLEManager::LogOutString(std::string msg) {
    AddToLogString(msg);
    OnToy2AppData.Raise(msg);
    PlatformLog(msg);
}

void BLEManager::LogDataReceived(std::string_view label, Bytes data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line(label);
    line.reserve(label.size() + data.size() * 3);
    for (std::uint8_t b : data) {
        line += kDigits[b >> 4];
        line += kDigits[b & 15];
        line += ' ';
    }
    LogOutString(std::move(line));
}

void BLEManager::LogValue(std::string_view label, int value) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned>(value));
    LogOutString(std::string(label) + hex);
}

}  // namespace kelvan
