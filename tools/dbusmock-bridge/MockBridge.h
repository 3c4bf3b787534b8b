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

namespace mockbridge {

// The virtual toy behind python-dbusmock's bluez5 mock (set up by add-toy.py --bridge): what
// the mock says was written reaches the toy, the toy's notifications go back through the mock's
// control interface, the mock's links and notification switch become the toy's, and the app's
// scenario steps for the toy are applied to it.
class MockBridge {
  public:
    using Clock = std::chrono::steady_clock;

    MockBridge(sdbus::IConnection& connection, const sim::WorldSettings& settings);

    // Steps the toy to `now` and passes on what it sent meanwhile.
    void Tick(Clock::time_point now);

  private:
    void OnDeviceChanged(const std::string& interface,
                         const std::map<std::string, sdbus::Variant>& changed);
    void OnNotifyChanged(const std::string& interface,
                         const std::map<std::string, sdbus::Variant>& changed);
    void OnToyAction(const std::string& action, double x, double y, double level);

    sim::VirtualWorld world_;
    std::unique_ptr<sdbus::IProxy> root_;
    std::unique_ptr<sdbus::IProxy> device_;
    std::unique_ptr<sdbus::IProxy> notify_;
    std::optional<Clock::time_point> lastTick_;
    bool mockConnected_ = false;
    // Calls for the mock, made from Tick rather than from inside a signal's handler.
    std::vector<std::string> pendingControl_;
};

}  // namespace mockbridge
