#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "tests/support/TempFolder.h"

namespace blueztest {

// A private D-Bus bus in a temporary folder with kelvan-fake-bluez on it, and a handle on the
// fake's control interface. Points DBUS_SYSTEM_BUS_ADDRESS of this process at the bus, so a
// central made afterwards talks to the fake. Everything stops when it goes away.
class FakeBluezBus {
  public:
    explicit FakeBluezBus(const std::vector<std::string>& fakeArgs = {});
    ~FakeBluezBus();
    FakeBluezBus(const FakeBluezBus&) = delete;
    FakeBluezBus& operator=(const FakeBluezBus&) = delete;

    const std::string& address() const { return address_; }
    // The control interface's methods (org.kelvan.FakeBluez1), each a blocking call.
    sdbus::IProxy& control() { return *control_; }
    void Toy(const std::string& action);
    void SetRadio(bool on);
    // Ends the fake, as bluetoothd ending would.
    void StopFake();

    struct Receipt {
        std::int64_t steadyNanoseconds;
        std::vector<std::uint8_t> bytes;
        bool viaSocket;
    };
    std::vector<Receipt> TakeReceived();

  private:
    testsupport::TempFolder folder_;
    std::string address_;
    pid_t daemon_ = -1;
    pid_t fake_ = -1;
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> control_;
};

}  // namespace blueztest
