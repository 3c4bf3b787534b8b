#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "sim/VirtualWorld.h"

namespace fakebluez {

// A packet that reached a device's write characteristic, with the moment it arrived on the
// steady clock (CLOCK_MONOTONIC, the same in every process of the machine).
struct Receipt {
    std::int64_t steadyNanoseconds = 0;
    std::vector<std::uint8_t> bytes;
    bool viaSocket = false;  // on an acquired socket, not through WriteValue
};

// In which order a radio switched off reports itself and the links it drops.
enum class RadioOffOrder {
    LinksFirst,    // each connected device shows Connected false, then the adapter Powered false
    PoweredFirst,  // Powered false while the devices still show Connected, then their drops
};

// What BlueZ shows on D-Bus of one adapter and the devices the virtual world has in range:
// org.bluez's object manager, Adapter1, Device1, GattService1 and GattCharacteristic1
// (with AcquireWrite and MTU). The toy device is the virtual toy; the others are its
// look-alikes. As BlueZ does, Connect answers once the link is up and the services resolve
// afterwards; a WriteValue of type "request" is answered once the toy's write response came,
// one of type "command" at once.
//
// Single-threaded: every handler and Tick run on the thread that drives the connection.
class FakeBluez {
  public:
    using Clock = std::chrono::steady_clock;

    FakeBluez(sdbus::IConnection& connection, std::string adapterName,
              std::shared_ptr<sim::VirtualWorld> world);
    ~FakeBluez();
    FakeBluez(const FakeBluez&) = delete;
    FakeBluez& operator=(const FakeBluez&) = delete;

    // Steps the world to now and does what is due: scan reports, notifications, drops.
    void Tick(Clock::time_point now);
    // The acquired write sockets to watch, and reading what arrived on one.
    std::vector<int> SocketFds() const;
    void ReadSocket(int fd);

    // ---- What the control interface changes
    sim::VirtualWorld& world() { return *world_; }
    void SetRadio(bool on);
    void SetRadioOffOrder(RadioOffOrder order) { radioOffOrder_ = order; }
    // The adapter unplugged: the radio goes off, its devices go, then the adapter object.
    void RemoveAdapter();
    // Plugged in again: the adapter object returns, powered as the radio switch says.
    void RestoreAdapter();
    // How long services take to resolve after a connection is up, counted from the moment it
    // came up (so it also holds for a link waiting now); below 0 they never do.
    void ResolveServicesAfter(double seconds) { resolveDelay_ = seconds; }
    // While held, the toy sends no write responses, so write requests stay unanswered.
    void HoldWriteResponses(bool hold) { holdWriteResponses_ = hold; }
    std::string AddTestDevice(const std::string& kind);
    void HideToyNameFor(double seconds);
    void FailWrites(bool fail);
    void OfferAcquireWrite(bool offer) { offerAcquire_ = offer; }
    void DelayStartNotify(double seconds) { notifyDelay_ = seconds; }
    // Sends each packet as a notification of the toy, in order, when it is subscribed.
    void NotifyFromToy(const std::vector<std::vector<std::uint8_t>>& packets);
    std::vector<Receipt> TakeReceived();

  private:
    struct Characteristic;
    struct Service;
    struct Device;
    struct PendingConnect;
    struct PendingNotify;
    struct PendingWrite;

    void ExportAdapter();
    void SyncPowered();
    void PowerDown();
    void DropLinks();
    void ScanRound(Clock::time_point now);
    void Export(Device& device);
    void ForgetStaleDevices();
    void Connect(Device& device, sdbus::Result<>&& result);
    void CompleteConnect(Device& device);
    bool ServicesDue(const Device& device, Clock::time_point now) const;
    void ResolveServices(Device& device);
    void Disconnect(Device& device);
    void ExportGatt(Device& device);
    void RemoveGatt(Device& device);
    void WriteValue(Device& device, Characteristic& c, const std::vector<std::uint8_t>& value,
                    const std::map<std::string, sdbus::Variant>& options, sdbus::Result<>&& result);
    void AnswerWriteRequests(Clock::time_point now);
    void Receive(Device& device, std::vector<std::uint8_t> bytes, bool viaSocket);
    void StartNotify(Device& device, Characteristic& c);
    void ForwardToyNotifications();
    void Notify(Characteristic& c, std::vector<std::uint8_t> bytes);
    void CloseSocket(Characteristic& c);
    Characteristic* FindCharacteristic(const std::string& path, Device*& owner);
    Device* Toy();
    Characteristic* ToyNotifyCharacteristic();

    sdbus::IConnection& connection_;
    std::string adapterPath_;
    std::string adapterName_;
    std::shared_ptr<sim::VirtualWorld> world_;
    std::unique_ptr<sdbus::IObject> root_;
    std::unique_ptr<sdbus::IObject> adapter_;
    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<PendingConnect> pendingConnects_;
    std::vector<PendingNotify> pendingNotifies_;
    std::vector<PendingWrite> pendingWrites_;
    std::vector<Receipt> received_;

    std::optional<Clock::time_point> lastTick_;
    bool powered_ = true;
    RadioOffOrder radioOffOrder_ = RadioOffOrder::LinksFirst;
    double resolveDelay_ = 0.0;
    bool holdWriteResponses_ = false;
    bool discovering_ = false;
    std::optional<Clock::time_point> nextRound_;
    std::optional<Clock::time_point> toyNameHiddenUntil_;
    bool failWrites_ = false;
    bool offerAcquire_ = true;
    double notifyDelay_ = 0.0;
    int nextHandle_ = 0x10;
};

}  // namespace fakebluez
