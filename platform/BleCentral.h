#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The phone's Bluetooth LE stack as the toy link uses it: a central that scans, connects,
// reports the discovered characteristics, subscribes to notifications and writes.
//
// Every callback is delivered on the app's main thread (backends with threads of their own
// post through the engine's main-thread queue). Failures of any operation arrive as texts
// through the error callback given to Initialize, among them "Bluetooth LE Not Enabled",
// "Bluetooth LE Powered Off", "Failed to write characteristic" and
// "Failed to set characteristic notification".
class BleCentral {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using AddressCallback = std::function<void(const std::string& address)>;
    using ErrorCallback = std::function<void(const std::string& error)>;
    using FoundCallback = std::function<void(const std::string& address, const std::string& name)>;
    using AdvertisementCallback = std::function<void(
        const std::string& address, const std::string& name, int rssi, const Bytes& advertisement)>;
    using ServiceCallback =
        std::function<void(const std::string& address, const std::string& service)>;
    using CharacteristicCallback = std::function<void(
        const std::string& address, const std::string& service, const std::string& characteristic)>;
    using NotificationCallback = std::function<void(
        const std::string& address, const std::string& characteristic, const Bytes& data)>;
    using WrittenCallback = std::function<void(const std::string& characteristic)>;

    virtual ~BleCentral() = default;

    // Starts the stack; onInitialized once it is usable. onError receives the text of this and
    // of every later failure of any operation.
    virtual void Initialize(bool asCentral, bool asPeripheral, std::function<void()> onInitialized,
                            ErrorCallback onError) = 0;
    // Releases the stack; onDeinitialized once done.
    virtual void DeInitialize(std::function<void()> onDeinitialized) = 0;

    // Reports every advertising device through one or both callbacks, with its advertised
    // local name. An empty service list means no filter; clearPeripheralList forgets the
    // devices found by earlier scans first.
    virtual void ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUUIDs,
                                                FoundCallback onFound,
                                                AdvertisementCallback onAdvertisement,
                                                bool clearPeripheralList, bool allRecordTypes) = 0;
    virtual void StopScan() = 0;
    // Of several devices a scan finds at once, report the one with this address first and
    // the others by signal strength, strongest first (empty: by signal strength alone). Scans
    // started afterwards keep to it; a central that reports one device at a time may ignore it.
    virtual void PreferPeripheral(const std::string& address) { (void)address; }

    // Connects and discovers: onConnected once connected, onCharacteristic once for each
    // characteristic of each discovered service, onDisconnected whenever the link drops for
    // any reason. onService may be empty.
    virtual void ConnectToPeripheral(const std::string& address, AddressCallback onConnected,
                                     ServiceCallback onService,
                                     CharacteristicCallback onCharacteristic,
                                     AddressCallback onDisconnected) = 0;
    // Closes the link; onDisconnected once it is closed.
    virtual void DisconnectPeripheral(const std::string& address,
                                      AddressCallback onDisconnected) = 0;

    // Each notification arrives as one byte array, in order.
    virtual void SubscribeCharacteristic(const std::string& address, const std::string& service,
                                         const std::string& characteristic,
                                         NotificationCallback onNotification) = 0;
    virtual void UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                           const std::string& characteristic) = 0;

    // Writes the first `length` bytes of data as one write; onWritten once it went out.
    virtual void WriteCharacteristic(const std::string& address, const std::string& service,
                                     const std::string& characteristic, const Bytes& data,
                                     int length, bool withResponse, WrittenCallback onWritten) = 0;

    // Writes a line of the plug-in's own to the device log.
    virtual void Log(const std::string& text) = 0;
};

}  // namespace platform
