#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "engine/Engine.h"

namespace kelvan {
class BLEManager;
}

namespace kelvan::bench {

// A private D-Bus bus with kelvan-fake-bluez on it, for the length of one measurement; points
// DBUS_SYSTEM_BUS_ADDRESS of this process (and of what it starts) at the bus. Needs
// dbus-daemon and kelvan-fake-bluez (KELVAN_FAKE_BLUEZ, else beside the build's root).
class PrivateBluezBus {
  public:
    PrivateBluezBus();
    ~PrivateBluezBus();
    PrivateBluezBus(const PrivateBluezBus&) = delete;
    PrivateBluezBus& operator=(const PrivateBluezBus&) = delete;

    bool ok() const { return control_ != nullptr; }
    // The fake's control interface, org.kelvan.FakeBluez1.
    sdbus::IProxy& control() { return *control_; }
    // When each write the fake received since the last call arrived, on the steady clock
    // (CLOCK_MONOTONIC) in nanoseconds, in order of arrival.
    std::vector<std::int64_t> ReceiptTimes();

  private:
    std::filesystem::path folder_;
    std::string address_;
    pid_t daemon_ = -1;
    pid_t fake_ = -1;
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> control_;
};

// Starts `args` (argv[0] looked up on PATH) with standard error sent to `errors`; -1 when it
// cannot be started.
pid_t Spawn(std::vector<std::string> args, const std::string& errors = "/dev/null");

std::int64_t Nanoseconds(std::chrono::steady_clock::time_point t);

// Frames at real time until the condition holds, so the bus thread's answers come in; false
// after fifteen seconds without.
bool StepUntil(engine::Engine& engine, const std::function<bool()>& done);
// Frames at real time for `duration`, as the app runs them between writes.
void RunFramesFor(engine::Engine& engine, std::chrono::steady_clock::duration duration);

// The app's link on a fresh engine, connected to the toy on the fake, which offers the acquired
// write socket or only WriteValue; its first write (which acquires the socket) is done and its
// receipt cleared. Null, with the reason in `error`, when it does not come up.
kelvan::BLEManager* ConnectLinkOverFake(PrivateBluezBus& bus, engine::Engine& engine,
                                        bool acquireWrite, std::string& error);

}  // namespace kelvan::bench
