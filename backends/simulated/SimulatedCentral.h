#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/simulated/CallbackSchedule.h"
#include "engine/Engine.h"
#include "engine/Weak.h"
#include "platform/BleCentral.h"
#include "sim/Radio.h"
#include "sim/VirtualWorld.h"

namespace backends {

class SimulatedCentralDriver;

// How long the simulated phone stack takes, in seconds of game time; the defaults are those
// of a real phone.
struct CentralTiming {
    double scanReportDelay = 0.04;    // first report after a scan starts
    double scanRepeatInterval = 1.0;  // each device is reported again while scanning
    double connectDelay = 0.03;       // connect and disconnect
    double discoveryDelay = 0.05;     // from connected to the characteristics
    double writeDelay = 0.01;         // from a write to the toy
    double notificationDelay = 0.02;  // from the toy to the notification callback
    double connectTimeout = 5.0;      // a device that does not answer is given up
};

// A Bluetooth LE central that reaches the virtual toy in the same process.
//
// Clock and thread: a driver object (survives scene loads) steps the world to the engine's
// game time in its Update and then delivers every callback that is due, so all callbacks
// arrive on the main thread during engine frames, and StepFrames / StepSeconds drive it all.
// One central per world: the central is what steps it.
//
// Behaviour worth knowing: a disconnect the app asked for completes through its own
// callback, not the disconnected one; switching the phone's radio off reports
// "Bluetooth LE Powered Off" and then drops the link through the disconnected callback;
// DeInitialize closes everything without callbacks.
class SimulatedCentral final : public platform::BleCentral {
  public:
    SimulatedCentral(engine::Engine& engine, std::shared_ptr<sim::VirtualWorld> world,
                     CentralTiming timing = {});
    ~SimulatedCentral() override;
    SimulatedCentral(const SimulatedCentral&) = delete;
    SimulatedCentral& operator=(const SimulatedCentral&) = delete;

    void Initialize(bool asCentral, bool asPeripheral, std::function<void()> onInitialized,
                    ErrorCallback onError) override;
    void DeInitialize(std::function<void()> onDeinitialized) override;
    void ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUUIDs,
                                        FoundCallback onFound,
                                        AdvertisementCallback onAdvertisement,
                                        bool clearPeripheralList, bool allRecordTypes) override;
    void StopScan() override;
    void PreferPeripheral(const std::string& address) override { preferred_ = address; }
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

    // One frame: steps the world to the engine's time and delivers what is due.
    void Tick();

    sim::VirtualWorld& world() { return *world_; }
    bool isScanning() const { return scanning_; }
    // How many callbacks wait for their time; a soak counts them to find leaked timers.
    std::size_t pendingCallbacks() const { return schedule_.size(); }
    // The address of the device connected now, if any.
    std::optional<std::string> connectedAddress() const;

  private:
    struct Connection {
        std::string address;
        std::uint64_t id = 0;
        bool up = false;
        bool isToy = false;
        std::uint64_t toyLink = 0;
        std::vector<sim::GattService> services;
        AddressCallback onDisconnected;
        bool subscribed = false;
        std::string notifyCharacteristic;
        NotificationCallback onNotification;
    };

    double Now() const { return world_->now(); }
    bool Usable() const;
    bool ConnectedTo(const std::string& address) const;
    bool Offers(const std::string& service, const std::string& characteristic) const;
    bool Current(std::uint64_t session, std::uint64_t connection) const;
    void ReportError(std::string text);
    void ScanRound(std::uint64_t scan);
    void Attempt(std::uint64_t connection, AddressCallback onConnected, ServiceCallback onService,
                 CharacteristicCallback onCharacteristic);
    void Discover(std::uint64_t connection, ServiceCallback onService,
                  CharacteristicCallback onCharacteristic);
    void CloseConnection();
    void WatchRadio();
    void WatchToyLink();
    void ForwardNotifications();

    engine::Engine& engine_;
    std::shared_ptr<sim::VirtualWorld> world_;
    CentralTiming timing_;
    engine::Weak<SimulatedCentralDriver> driver_;
    CallbackSchedule schedule_;
    double lastEngineTime_ = 0.0;

    bool initialized_ = false;
    std::uint64_t session_ = 0;  // bumped by Initialize and DeInitialize
    ErrorCallback onError_;
    std::uint64_t seenSwitchOffs_ = 0;

    std::string preferred_;  // reported first among the devices of a scan round
    bool scanning_ = false;
    std::uint64_t scan_ = 0;
    std::vector<std::string> scanFilter_;
    FoundCallback onFound_;
    AdvertisementCallback onAdvertisement_;

    std::optional<Connection> connection_;
    std::uint64_t lastConnectionId_ = 0;
    double lastNotificationAt_ = 0.0;
};

// Wires the virtual toy into the engine as its Bluetooth LE central and Bluetooth adapter.
SimulatedCentral& ProvideSimulatedBluetooth(engine::Engine& engine,
                                            std::shared_ptr<sim::VirtualWorld> world,
                                            CentralTiming timing = {});

}  // namespace backends
