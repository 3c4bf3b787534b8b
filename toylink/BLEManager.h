#pragma once

// BLEManager, the one long-lived link to the toy. Index:
//  - lifecycle: StartBLE, StartScanningForToy, CancelConnection, StopBLEConnection,
//    DisconnectDevice (BLELink.cpp)
//  - messages: DataReceived, the kept toy state and the events (BLEMessages.cpp)
//  - commands: one operation per toy command, SendData2Toy (BLECommands.cpp)
//  - the link log: LogOutString, LogDataReceived, LogValue

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/SceneSingleton.h"
#include "protocol/BLECodes.h"
#include "protocol/BLEConstants.h"
#include "protocol/Packet.h"
#include "protocol/TextReassembly.h"
#include "toylink/LinkLog.h"
#include "toylink/ToysSeen.h"

namespace platform {
class BleCentral;
}

namespace kelvan {

namespace ToyMessages {
struct TextChunk;
}

enum class BLE_HW_STATE { BLE_HW_OFF = 0, BLE_HW_ON = 1, BLE_HW_UNKNOWN = 2 };

// Owns the Bluetooth LE connection to the toy: starts the stack, scans for the toy, connects,
// subscribes, keeps the toy in app mode, restarts itself after a loss, decodes the toy's
// messages into kept state and events, and sends the commands.
class BLEManager : public engine::SceneSingleton<BLEManager> {
  public:
    using Bytes = std::span<const std::uint8_t>;
    using SequenceType = BLECodes::SequenceType;
    using SpecialMode = BLECodes::SpecialMode;
    using SpecialModeState = BLECodes::SpecialModeState;

    static constexpr std::string_view DEVICE_NAME = BLEConstants::DEVICE_NAME;
    static constexpr std::string_view SERVICE_UUID = BLEConstants::SERVICE_UUID;
    static constexpr std::string_view SUBSCRIBE_CHARACTERISTIC =
        BLEConstants::SUBSCRIBE_CHARACTERISTIC;
    static constexpr std::string_view WRITE_CHARACTERISTIC = BLEConstants::WRITE_CHARACTERISTIC;
    static constexpr float SUBSCRIBE_DELAY = 0.5f;
    static constexpr float DISCONNECT_DELAY = 1.0f;

    // ---- Progress callbacks, set by the pairing scene; an unset one is skipped.
    std::function<void()> BLEStartedCallback;
    std::function<void()> OKStartingBLECallback;
    std::function<void()> ToyFoundCallback;
    std::function<void()> BLEConnectionCompleteCallback;
    // Told when a link that was up is lost (the pairing scene's ToyDisconnected).
    std::function<void()> ToyDisconnectedCallback;

    // ---- Lifecycle
    void StartBLE();
    void StartBLE(bool overrideIsStartBLERunning);
    void StartScanningForToy();
    void StopScanning();
    // Gives up a connection that is not up yet: the plug-in closes it, what it still reports
    // is ignored and a new scan may start. A link that is up, or none, is left alone.
    void CancelConnection();
    void StopBLEConnection();
    void DisconnectDevice();
    void EnableAppMode(bool enable);
    void SetDisconnectOnPause(bool allow) { _AllowDisconnectOnPause = allow; }
    void SetCanScanForToy(bool value) { canScanForToy = value; }
    BLE_HW_STATE BLEIsOn() const { return _BLEHWIsOn; }
    bool IsConnectedToToy() const { return _isConnected; }
    const std::string& GetMACID() const { return _deviceAddress; }
    const std::string& GetFullMobileDeviceID() const { return fullMobileDeviceID; }
    const std::string& GetAuthenticationID() const { return authenticationID; }
    // Every toy a scan reported since the start, with its latest signal (for the console).
    const std::vector<ToySeen>& ToysSeen() const { return _toysSeen.all(); }
    // The address of the toy that last accepted this phone; empty before any did.
    std::string RememberedToy() const;
    // The setting that keeps it.
    static constexpr std::string_view kAcceptedToySetting = "BLE.AcceptedToyAddress";

    // ---- Messages
    void DataReceived(Bytes data);
    int CheckForGesture() const { return CurrentGesture; }
    void ResetGesture() { CurrentGesture = 0; }
    bool GetIsAuthenticated() const { return _isAuthenticated; }
    void SetIsAuthenticated(bool value) { _isAuthenticated = value; }
    int GetBatteryLevel() const { return _batteryLevel; }
    bool IsDocked() const { return _isDocked; }

    // Kept toy state that the games read (and clear) directly.
    bool IRStateReceived = false;
    bool _IRLeft = false;
    bool _IRRight = false;
    int CurrentGesture = 0;
    bool ChaseModeFoundBall = false;
    std::uint16_t Global_SqueakLevel = 0;
    bool Global_SqueakFlag = false;
    std::int16_t EndSequenceId = 0;

    // ---- Events
    engine::Event<Bytes> dataFromToyToApp;
    engine::Event<bool> OnBLEStatusChanged;
    engine::Event<std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                  std::uint16_t, std::uint16_t>
        OnRawIMUDataReceived;
    engine::Event<Bytes> OnGestureStateReceived;
    engine::Event<std::uint8_t> OnAuthenticationStatusReceived;
    engine::Event<SpecialMode, SpecialModeState> OnSpecialModeReportingReceived;
    engine::Event<std::uint8_t> OnBallButtonPressed;
    engine::Event<std::uint8_t> OnSqueakLevelReceived;
    engine::Event<std::int8_t> OnDrivingSpeedReceived;
    engine::Event<std::int8_t> OnDrivingDirectionReceived;
    engine::Event<SequenceType, std::uint16_t> OnSequenceEnded;
    engine::Event<std::uint8_t> OnToyVolumeReceived;
    engine::Event<std::uint8_t> OnBatteryLevelReceived;
    engine::Event<std::uint8_t> OnFirmwareVersionReceived;
    engine::Event<BLECodes::GuardModeAlarmState> OnGuardModeAlarmReceived;
    engine::Event<std::uint16_t> OnAppModeSignalReceived;
    engine::Event<const std::string&> OnToy2AppData;
    using PIDParametersEvent =
        engine::Event<std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    // Class-wide: one per engine, shared by every BLEManager.
    static PIDParametersEvent& OnPIDParametersReceived();

    // ---- Commands; each is dropped while the link is down.
    bool SendData2Toy(Bytes data);
    bool SendData2Toy(const Packet& packet) { return SendData2Toy(packet.span()); }
    void SendString2Toy(std::string_view hexString);
    void SendString2Toy(std::string_view hexString, BLECodes::BLE_DESTINATION destination);
    void SendKeepalive();
    void RequestBatteryLevel();
    void SendDisconnectMessageToToy();
    void ExitAppMode();
    void AppModeSignal(std::int16_t signal);
    void PowerDownToy();
    void SetRawIMUDataReporting(std::uint8_t val);
    void RequestGestureState();
    void RequestButtonState();
    void SendAuthenticationRequest(std::uint8_t request);
    void SetIRStateReporting(std::uint16_t val);
    void QuerySpecialModeState(SpecialMode mode);
    void RequestChaseModeState();
    void TriggerGuardMode();
    void ExitGuardMode();
    void DecrementSqueakLevel();
    void SetSqueakLevel(std::uint16_t val);
    void GetSqueakLevel();
    void QueryDrivingSpeed();
    void QueryDrivingDirection();
    void StartAudioPlaylist(std::uint16_t val);
    void EnqueueSequenceCommand(std::uint16_t val);
    void EnqueueNoseToFaceForwardThenStopDriving();
    void EnqueueStopDriving();
    void StopSequenceQueuePlayback();
    void CheckSequenceQueueFreespace();
    void SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
                std::uint8_t led0FadeDuration);
    void SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
                std::uint8_t led0FadeDuration, std::uint8_t led1Index,
                std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration);
    void SetLED(std::uint8_t led0Index, std::uint8_t led0TargetIntensity,
                std::uint8_t led0FadeDuration, std::uint8_t led1Index,
                std::uint8_t led1TargetIntensity, std::uint8_t led1FadeDuration,
                std::uint8_t led2Index, std::uint8_t led2TargetIntensity,
                std::uint8_t led2FadeDuration);
    void PlaySequence(std::uint8_t sequenceType, std::int16_t index);
    bool StartSequence(SequenceType type, std::uint16_t index);
    void StopSequenceAll();
    void StopSequenceAllExceptAudio();
    void StopSequenceType(BLECodes::StopSequenceBitOffset offset);
    void CheckToyVolume();
    void SetToyVolume(std::uint8_t volume);
    void RequestFirmwareVersion();
    void SetRCDrivingDirection(std::int8_t direction);
    void SetRCDrivingSpeed(std::int8_t speed);
    void SetRCDrivingDistance(std::int8_t distance);
    void SetRCDrivingSpeedAndDirection(std::int8_t speed, std::int8_t direction);
    void SetPIDParameters(std::uint8_t index, std::uint32_t pValue, std::uint32_t iValue,
                          std::uint32_t dValue);
    void RequestPIDParameters(std::uint8_t index);

    // ---- The link log
    void LogOutString(std::string msg);
    void LogDataReceived(std::string_view label, Bytes data);
    void LogValue(std::string_view label, int value);
    const std::string& LogString() const { return _log.text(); }
    void ClearLogString() { _log.Clear(); }

    // ---- Flags, public as the diagnostic menu and the pairing scene use them.
    bool EnableLog = true;
    bool IsManualDisconnect = false;
    bool canScanForToy = true;
    bool isStayingInAppMode = false;
    bool isRunningNoResponseCheck = false;
    float keepaliveTimer = 2.0f;
    float batteryLevelTimer = 1.0f;

  protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

  private:
    platform::BleCentral* Central();
    // Wraps a plug-in callback so that it does nothing once this object is gone.
    template <typename F>
    auto Guarded(F callback) {
        return [alive = weak(), callback = std::move(callback)](auto&&... args) {
            if (alive) callback(std::forward<decltype(args)>(args)...);
        };
    }
    void PlatformLog(const std::string& text);
    void Invoke(const std::function<void()>& callback);

    void ResetLink();
    void OnScanReport(const std::string& address, const std::string& name, bool complexMode,
                      std::optional<int> rssi);
    void RememberAcceptedToy();
    void DiscoverCharacteristics();
    void OnCharacteristic(const std::string& address, const std::string& service,
                          const std::string& characteristic);
    engine::Routine SubscribeCharacteristics();
    void OnConnectionLost(const std::string& address);
    engine::Routine DelayStartBLE();
    engine::Routine DisconnectAfterDelay();
    engine::Routine DisconnectIfNoResponse();
    void OnPluginError(const std::string& error);
    void AddToLogString(std::string_view str);
    void DecodeText(const ToyMessages::TextChunk& chunk);

    std::string _deviceAddress;
    BLE_HW_STATE _BLEHWIsOn = BLE_HW_STATE::BLE_HW_UNKNOWN;
    bool _BLEIsInitialize = false;
    bool _isStartBLERunning = false;
    bool _foundSubscribeID = false;
    bool _foundWriteID = false;
    bool _isSubscribed = false;
    bool _isConnected = false;
    // A connection has been asked for and is neither up, lost nor given up yet.
    bool _isConnecting = false;
    // Numbers each connection asked for, so that the callbacks of an abandoned one are stale.
    std::uint64_t _connectionAttempt = 0;
    bool _isShuttingDown = false;
    bool _AllowDisconnectOnPause = true;
    std::string fullMobileDeviceID;
    std::string authenticationID;

    bool _isAuthenticated = false;
    bool _isDocked = false;
    std::uint16_t _batteryLevel = 0;
    TextReassembly _texts;
    LinkLog _log;
    platform::BleCentral* _central = nullptr;
    ToysSeenList _toysSeen;
};

}  // namespace kelvan
