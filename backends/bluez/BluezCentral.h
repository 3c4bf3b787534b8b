#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/BleCentral.h"
#include "platform/BluetoothAdapter.h"

namespace engine {
class MainThreadQueue;
}

namespace backends {

class BluezClient;
class BusLoop;

// A Bluetooth LE central over BlueZ's D-Bus API on the system bus (or the bus named by
// DBUS_SYSTEM_BUS_ADDRESS), for a real toy from a Linux machine.
//
// Threads: every D-Bus call is made on the backend's own bus thread; calls from the app only
// post work there and never wait. Every callback reaches the app through the main-thread
// queue. Callbacks of a session (Initialize to DeInitialize) or of a connection the app
// closed are dropped once it has ended, as are notifications after an unsubscribe.
class BluezCentral final : public platform::BleCentral {
  public:
    // `adapterName` is e.g. "hci0"; empty takes the first adapter.
    BluezCentral(engine::MainThreadQueue& mainThread, std::string adapterName);
    ~BluezCentral() override;
    BluezCentral(const BluezCentral&) = delete;
    BluezCentral& operator=(const BluezCentral&) = delete;

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> onInitialized,
                    ErrorCallback onError) override;
    void DeInitialize(std::function<void()> onDeinitialized) override;
    void ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUUIDs,
                                        FoundCallback onFound,
                                        AdvertisementCallback onAdvertisement,
                                        bool clearPeripheralList, bool allRecordTypes) override;
    void StopScan() override;
    // Orders the devices BlueZ already knows when a scan starts; later finds come as they come.
    void PreferPeripheral(const std::string& address) override;
    void ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                             ServiceCallback onService, CharacteristicCallback onCharacteristic,
                             AddressCallback onDisconnected) override;
    void DisconnectPeripheral(const std::string& address, AddressCallback onDisconnected) override;
    void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                 const std::string& characteristic,
                                 NotificationCallback onNotification) override;
    void UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                   const std::string& characteristic) override;
    void WriteCharacteristic(const std::string& address, const std::string& service,
                             const std::string& characteristic, const Bytes& data, int length,
                             bool withResponse, WrittenCallback onWritten) override;
    void Log(const std::string& text) override;

    // The adapter's Powered as last seen (false until BlueZ has answered).
    bool IsPowered() const { return powered_.load(); }
    // Sets the adapter's Powered to true.
    void PowerOn();

  private:
    struct Shared;
    using MainWork = std::function<void(Shared&)>;

    // Work for the bus thread.
    void OnBus(std::function<void(BluezClient&)> work);
    // From the bus thread: `work` runs on the main thread while the central lives.
    void ToMain(MainWork work);
    // A main-thread callback that runs only while the session it was made in lasts.
    std::function<void()> InSession(std::function<void()> work);
    void ReportError(const std::string& text);

    engine::MainThreadQueue& mainThread_;
    std::string adapterName_;
    std::shared_ptr<Shared> shared_;  // main thread only
    std::weak_ptr<Shared> weakShared_;
    std::uint64_t busSession_ = 0;  // bus thread only
    std::atomic<bool> powered_{false};
    std::unique_ptr<BluezClient> client_;  // bus thread only
    std::unique_ptr<BusLoop> loop_;        // last: it ends first, with the client
};

// The Bluetooth switch of a BlueZ adapter.
class BluezBluetoothAdapter final : public platform::BluetoothAdapter {
  public:
    explicit BluezBluetoothAdapter(BluezCentral& central) : central_(central) {}
    bool IsBluetoothEnabled() const override { return central_.IsPowered(); }
    void RequestEnable() override { central_.PowerOn(); }

  private:
    BluezCentral& central_;
};

}  // namespace backends
