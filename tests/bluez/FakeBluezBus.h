#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "tests/bluez/PrivateBus.h"

namespace blueztest {

// A private D-Bus bus in a temporary folder with kelvan-fake-bluez on it, and a handle on the
// fake's control interface. Points DBUS_SYSTEM_BUS_ADDRESS of this process at the bus, so a
// central made afterwards talks to the fake. Everything stops when it goes away.
class FakeBluezBus {
  public:
    // With denyBluez, the bus policy keeps every client from BlueZ's object tree, as a system
    // bus does for users outside the groups it lets in.
    explicit FakeBluezBus(const std::vector<std::string>& fakeArgs = {}, bool denyBluez = false);
    ~FakeBluezBus();
    FakeBluezBus(const FakeBluezBus&) = delete;
    FakeBluezBus& operator=(const FakeBluezBus&) = delete;

    const std::string& address() const { return bus_.address(); }
    sdbus::IConnection& connection() { return bus_.connection(); }
    // The control interface's methods (org.kelvan.FakeBluez1), each a blocking call.
    sdbus::IProxy& control() { return *control_; }
    void Toy(const std::string& action);
    void SetRadio(bool on);
    // "links-first" or "powered-first": what a radio switched off reports first.
    void SetRadioOffOrder(const std::string& order);
    void RemoveAdapter();
    void RestoreAdapter();
    // Seconds from a connection being up to its services resolving; below 0 for never.
    void ResolveServicesAfter(double seconds);
    void HoldWriteResponses(bool hold);
    // The device's Connected as BlueZ shows it; false for a device it does not show.
    bool DeviceConnected(const std::string& address);
    using Interfaces = PrivateBus::Interfaces;
    std::map<sdbus::ObjectPath, Interfaces> ManagedObjects();
    // Ends the fake, as bluetoothd ending would; and starts it again with the same arguments.
    void StopFake();
    void StartFake();

    struct Receipt {
        std::int64_t steadyNanoseconds;
        std::vector<std::uint8_t> bytes;
        bool viaSocket;
    };
    std::vector<Receipt> TakeReceived();

  private:
    PrivateBus bus_;
    std::vector<std::string> fakeArgs_;
    pid_t fake_ = -1;
    std::unique_ptr<sdbus::IProxy> control_;
};

}  // namespace blueztest
