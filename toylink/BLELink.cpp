// The link's life: start, scan, connect, subscribe, keep alive, lose and restart.
#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"
#include "platform/BleCentral.h"
#include "platform/DeviceInfo.h"
#include "protocol/AuthenticationID.h"
#include "protocol/UUID.h"
#include "toylink/AndroidPlugin.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

// Whether the creation step has run, class-wide: later copies of the link skip it.
struct BLEManagerCreated {
    bool created = false;
};

}  // namespace

platform::BleCentral* BLEManager::Central() {
    if (!_central) {
        _central = engine().platform().Get<platform::BleCentral>();
        if (!_central)
            engine::Debug::LogError(
                "BLEManager: no Bluetooth LE central was provided; the toy link stays down.");
    }
    return _central;
}

void BLEManager::PlatformLog(const std::string& text) {
    if (auto* central = Central())
        central->Log(text);
    else
        engine::Debug::Log(text);
}

void BLEManager::Invoke(const std::function<void()>& callback) {
    if (callback) callback();
}

void BLEManager::Start() {
    auto& created = engine().ClassWide<BLEManagerCreated>().created;
    if (created) return;
    engine().DontDestroyOnLoad(gameObject());
    created = true;
    const auto* device = engine().platform().Get<platform::DeviceInfo>();
    fullMobileDeviceID = device ? device->DeviceUniqueIdentifier() : std::string();
    const DerivedAuthenticationID derived = DeriveAuthenticationID(fullMobileDeviceID);
    authenticationID = derived.id;
    switch (derived.source) {
        case AuthenticationIDSource::DeviceDigits:
            engine::Debug::Log(
                "BLEManager: the authentication id is the device identifier's first 12 digits");
            break;
        case AuthenticationIDSource::PaddedDeviceDigits:
            // The toy expects 12 digits; a short identifier is padded so the request keeps its
            // size.
            engine::Debug::LogWarning(
                "BLEManager: the device identifier has only " +
                std::to_string(MakeAuthenticationID(fullMobileDeviceID).size()) +
                " usable characters; the authentication id is padded with 0");
            break;
        case AuthenticationIDSource::Hash:
            engine::Debug::Log(
                "BLEManager: the device identifier is not hexadecimal; the authentication id "
                "is a hash of it");
            break;
    }
    isStayingInAppMode = true;
    keepaliveTimer = 2.0f;
    batteryLevelTimer = 1.0f;
    canScanForToy = true;
    OnCreate();
}

void BLEManager::Update(float deltaTime) {
    if (isStayingInAppMode) {
        if (keepaliveTimer <= 0) {
            keepaliveTimer = static_cast<float>(BLEConstants::KEEPALIVE_TX_INTERVAL);
            SendKeepalive();
        }
        keepaliveTimer -= deltaTime;
    }
    if (batteryLevelTimer <= 0) {
        batteryLevelTimer = static_cast<float>(BLEConstants::BATTERY_LEVEL_INTERVAL);
        RequestBatteryLevel();
    }
    batteryLevelTimer -= deltaTime;
}

void BLEManager::EnableAppMode(bool enable) {
    isStayingInAppMode = enable;
    keepaliveTimer = 0;
}

void BLEManager::ResetLink() {
    _isConnected = false;
    engine::Debug::Log(std::string("BLEManager/Reset _isConnected=") +
                       engine::BoolText(_isConnected));
    _deviceAddress.clear();
    _foundSubscribeID = false;
    _foundWriteID = false;
}

void BLEManager::StartBLE() {
    if (_isStartBLERunning) return;
    _isStartBLERunning = true;
    // This start is the one a restart after a loss was waiting to make; left pending, that
    // restart would later reset the link this start brings up.
    StopRoutine("DelayStartBLE");
    // Forgetting a connection under way would leave the plug-in holding it, and a toy held
    // there does not advertise to the next scan.
    CancelConnection();
    _isSubscribed = false;
    ResetLink();
    _AllowDisconnectOnPause = true;
    PlatformLog("StartBLE");
    Invoke(BLEStartedCallback);
    if (_BLEIsInitialize) {
        Invoke(OKStartingBLECallback);
    } else if (auto* central = Central()) {
        _BLEIsInitialize = true;
        central->Initialize(true, false, Guarded([this] {
                                _BLEHWIsOn = BLE_HW_STATE::BLE_HW_ON;
                                Invoke(OKStartingBLECallback);
                            }),
                            Guarded([this](const std::string& e) {
                                PlatformLog("BLEManager/StartBLE/Error during initialize: " + e);
                                OnPluginError(e);
                            }));
    }
    _isStartBLERunning = false;
}

void BLEManager::StartBLE(bool overrideIsStartBLERunning) {
    if (!overrideIsStartBLERunning) return;
    _isStartBLERunning = false;
    StartBLE();
}

void BLEManager::StartScanningForToy() {
    engine::Debug::Log(std::string("StartScanningForToy canScanForToy = ") +
                       engine::BoolText(canScanForToy) +
                       ", _isConnected = " + engine::BoolText(_isConnected));
    if (!canScanForToy || _isConnected) return;
    auto* central = Central();
    if (!central) return;
    canScanForToy = false;
    _isShuttingDown = false;
    PlatformLog("StartScanningForToy");
    // Of several toys in range, the central reports the one that accepted this phone first,
    // then the strongest: the first one reported is the one to connect to.
    central->PreferPeripheral(RememberedToy());
    central->ScanForPeripheralsWithServices(
        {}, Guarded([this](const std::string& address, const std::string& name) {
            OnScanReport(address, name, false, std::nullopt);
        }),
        Guarded([this](const std::string& address, const std::string& name, int rssi,
                       const platform::BleCentral::Bytes&) {
            OnScanReport(address, name, true, rssi);
        }),
        true, true);
}

void BLEManager::StopScanning() {
    if (auto* central = Central()) central->StopScan();
}

void BLEManager::OnScanReport(const std::string& address, const std::string& name, bool complexMode,
                              std::optional<int> rssi) {
    if (name == DEVICE_NAME) _toysSeen.Seen(address, rssi);
    if (name != DEVICE_NAME || !_deviceAddress.empty()) {
        engine::Debug::Log("CONNECTION Ignoring scan report for \"" + name + "\"");
        return;
    }
    engine::Debug::Log(std::string(complexMode ? "CONNECTION Device found in complex mode "
                                               : "CONNECTION Device found in simple mode ") +
                       name);
    StopScanning();
    _deviceAddress = address;
    DiscoverCharacteristics();
    Invoke(ToyFoundCallback);
}

std::string BLEManager::RememberedToy() const {
    if (!engine().HasSettingsStore()) return {};
    return engine().settings().GetString(kAcceptedToySetting);
}

void BLEManager::RememberAcceptedToy() {
    if (_deviceAddress.empty() || !engine().HasSettingsStore()) return;
    if (engine().settings().GetString(kAcceptedToySetting) == _deviceAddress) return;
    engine().settings().SetString(kAcceptedToySetting, _deviceAddress);
    engine().settings().Save();
}

void BLEManager::DiscoverCharacteristics() {
    _foundSubscribeID = false;
    _foundWriteID = false;
    _isSubscribed = false;
    PlatformLog("DiscoverCharacteristics");
    auto* central = Central();
    if (!central) return;
    _isConnecting = true;
    const std::uint64_t attempt = ++_connectionAttempt;
    central->ConnectToPeripheral(
        _deviceAddress, Guarded([](const std::string& address) {
            engine::Debug::Log("CONNECTION Connected callback for " + address);
        }),
        nullptr,
        Guarded([this, attempt](const std::string& address, const std::string& service,
                                const std::string& c) {
            if (attempt == _connectionAttempt) OnCharacteristic(address, service, c);
        }),
        Guarded([this, attempt](const std::string& address) {
            if (attempt == _connectionAttempt) OnConnectionLost(address);
        }));
}

void BLEManager::OnCharacteristic(const std::string& address, const std::string& service,
                                  const std::string& characteristic) {
    // Reports about another device than the one being connected are stale; they change nothing.
    if (address != _deviceAddress) return;
    if (!IsEqual(service, SERVICE_UUID)) {
        PlatformLog("Non matching service ID characteristic found for service " + service);
        return;
    }
    if (IsEqual(characteristic, SUBSCRIBE_CHARACTERISTIC)) _foundSubscribeID = true;
    if (IsEqual(characteristic, WRITE_CHARACTERISTIC)) _foundWriteID = true;
    if (_foundSubscribeID && _foundWriteID && !_isSubscribed) {
        engine::Debug::Log(
            "CONNECTION found subscribe and write IDs, subscribing to characteristics");
        StartRoutine("SubscribeCharacteristics", SubscribeCharacteristics());
        _isSubscribed = true;
    }
}

engine::Routine BLEManager::SubscribeCharacteristics() {
    PlatformLog("CONNECTION SubscribeCharacteristics");
    co_await engine::Seconds{SUBSCRIBE_DELAY};
    auto* central = Central();
    if (!central) co_return;
    central->SubscribeCharacteristic(_deviceAddress, std::string(SERVICE_UUID),
                                     std::string(SUBSCRIBE_CHARACTERISTIC),
                                     Guarded([this](const std::string& address, const std::string&,
                                                    const platform::BleCentral::Bytes& data) {
                                         // Only the connected toy may feed the decoder.
                                         if (address == _deviceAddress) DataReceived(data);
                                     }));
    _isConnected = true;
    _isConnecting = false;
    IsManualDisconnect = false;
    engine::Debug::Log(std::string("BLEManager/SubscribeCharacteristics _isConnected=") +
                       engine::BoolText(_isConnected));
    Invoke(BLEConnectionCompleteCallback);
    OnBLEStatusChanged.Raise(true);
}

void BLEManager::OnConnectionLost(const std::string& address) {
    if (IsManualDisconnect) engine::Debug::Log("CONNECTION: Manually Disconnected");
    LogOutString("CONNECTION ConnectionDisconnectedScanAgain " + address);
    // A loss during the subscription delay must not bring the link up afterwards.
    StopRoutine("SubscribeCharacteristics");
    _isConnecting = false;
    if (_isConnected) Invoke(ToyDisconnectedCallback);
    if (_isSubscribed)
        if (auto* central = Central())
            central->UnSubscribeCharacteristic(_deviceAddress, std::string(SERVICE_UUID),
                                               std::string(SUBSCRIBE_CHARACTERISTIC));
    DisconnectDevice();
    if (OnBLEStatusChanged.HasListeners()) engine::Debug::Log("CONNECTION BLE Status Changed");
    OnBLEStatusChanged.Raise(false);
    // One restart, 3 s after the latest loss: an error and the drop it causes are one loss.
    StopRoutine("DelayStartBLE");
    StartRoutine("DelayStartBLE", DelayStartBLE());
}

engine::Routine BLEManager::DelayStartBLE() {
    co_await engine::Seconds{
        static_cast<float>(BLEConstants::SEC_DELAY_BEFORE_START_BLE_AFTER_REGAINING_FOCUS)};
    engine::Debug::Log("CONNECTION BLEManager DelayStartBLE starting BLE");
    StartBLE();
}

void BLEManager::CancelConnection() {
    if (!_isConnecting) return;
    _isConnecting = false;
    ++_connectionAttempt;
    StopRoutine("SubscribeCharacteristics");
    const std::string address = std::exchange(_deviceAddress, {});
    _foundSubscribeID = false;
    _foundWriteID = false;
    _isSubscribed = false;
    canScanForToy = true;
    engine::Debug::Log("CONNECTION: giving up connecting to " + address);
    if (auto* central = Central())
        central->DisconnectPeripheral(
            address, Guarded([](const std::string& closed) {
                engine::Debug::Log("CONNECTION: gave up connecting to " + closed);
            }));
}

void BLEManager::DisconnectDevice() {
    canScanForToy = true;
    engine::Debug::Log("CONNECTION: DisconnectDevice with address: " + _deviceAddress);
    LogOutString("Disconnect");
    auto* central = Central();
    if (_isConnected && central) {
        central->DisconnectPeripheral(
            _deviceAddress, Guarded([this](const std::string&) {
                _BLEIsInitialize = false;
                if (auto* c = Central())
                    c->DeInitialize(Guarded([this] {
                        _isConnected = false;
                        engine::Debug::Log(
                            std::string("CONNECTION DeInitialize: BLEManager/DisconnectDevice "
                                        "DeInitialize was connected, _isConnected=") +
                            engine::BoolText(_isConnected));
                    }));
            }));
    } else {
        engine::Debug::Log("CONNECTION: never connected so skipping DeInitialize");
    }
    _isConnected = false;
}

void BLEManager::StopBLEConnection() {
    keepaliveTimer = 3.0f;
    SendDisconnectMessageToToy();
    PlatformLog("CONNECTION: Unsubscribing Device");
    if (auto* central = Central())
        central->UnSubscribeCharacteristic(_deviceAddress, std::string(SERVICE_UUID),
                                           std::string(SUBSCRIBE_CHARACTERISTIC));
    StartRoutine("DisconnectAfterDelay", DisconnectAfterDelay());
}

engine::Routine BLEManager::DisconnectAfterDelay() {
    co_await engine::Seconds{DISCONNECT_DELAY};
    DisconnectDevice();
}

void BLEManager::OnApplicationFocus(bool hasFocus) {
    PlatformLog(std::string("focus change: ") + engine::BoolText(hasFocus) +
                " allow disconnecting: " + engine::BoolText(_AllowDisconnectOnPause));
    if (!hasFocus) {
        engine::Debug::Log("Lost focus");
        return;
    }
    engine::Debug::Log("Regained focus");
    if (_isConnected) {
        StartRoutine("DisconnectIfNoResponse", DisconnectIfNoResponse());
    } else {
        canScanForToy = true;
        StartBLE();
    }
}

void BLEManager::OnApplicationPause(bool paused) {
    PlatformLog(std::string("application pause: ") + engine::BoolText(paused));
    if (paused && !_isConnected) StopScanning();
    engine::Debug::Log(std::string("BLEManager: Bluetooth LE receiver present: ") +
                       engine::BoolText(Central() != nullptr));
}

engine::Routine BLEManager::DisconnectIfNoResponse() {
    isRunningNoResponseCheck = true;
    engine::Debug::Log("DisconnectIfNoResponse");
    constexpr int pings = 2;
    for (int i = 0; i < pings; ++i) {
        RequestBatteryLevel();
        co_await engine::Seconds{
            static_cast<float>(BLEConstants::SEC_WAIT_FOR_RESPONSE_WHEN_FOCUS_RESUMED / pings)};
    }
    if (!_isConnected) {
        engine::Debug::Log("Stopping BLE Connection");
        StopBLEConnection();
    }
    isRunningNoResponseCheck = false;
}

void BLEManager::OnPluginError(const std::string& error) {
    if (error == "Failed to write characteristic") {
        if (!isRunningNoResponseCheck) return;
        AndroidPlugin* android = AndroidPlugin::Instance();
        if (!android || android->IsBluetoothEnabled()) return;
        StopRoutine("DisconnectIfNoResponse");
        isRunningNoResponseCheck = false;
        _isConnected = false;
        Invoke(ToyDisconnectedCallback);
        OnConnectionLost(_deviceAddress);
    } else if (error == "Bluetooth LE Not Enabled" || error == "Bluetooth LE Powered Off") {
        engine::Debug::Log("CONNECTION: Deinitialized due to error " + error);
        _BLEIsInitialize = false;
        if (auto* central = Central())
            central->DeInitialize(Guarded([this] { _BLEHWIsOn = BLE_HW_STATE::BLE_HW_OFF; }));
        // A connection under way is lost as well: the plug-in has just been shut down, so it
        // will not report the drop itself.
        if (_isConnected || _isConnecting) {
            _isConnected = false;
            OnConnectionLost(_deviceAddress);
        }
    }
    // "Failed to set characteristic notification" and every other text: already in the log.
}

}  // namespace kelvan
