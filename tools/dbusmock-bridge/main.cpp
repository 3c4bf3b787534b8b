// kelvan-dbusmock-bridge: the virtual toy behind python-dbusmock's bluez5 mock, so the app can
// pair with it over a BlueZ this project did not write (see tools/dbusmock-toy/add-toy.py).
//
// usage: kelvan-dbusmock-bridge [--toy-state DIR]
// Talks to the mock on the system bus (DBUS_SYSTEM_BUS_ADDRESS) until SIGTERM or SIGINT; takes
// the name org.kelvan.MockBridge once it listens, for whoever waits for it.

#include <poll.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>

#include <sdbus-c++/sdbus-c++.h>

#include "tools/dbusmock-bridge/MockBridge.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// The toy steps at least this often, so its clock stays close to the wall clock.
constexpr int kLongestWaitMs = 2;

}  // namespace

int main(int argc, char** argv) {
    sim::WorldSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--toy-state" && i + 1 < argc) {
            settings.toyFolder = argv[++i];
        } else {
            std::cerr << "usage: kelvan-dbusmock-bridge [--toy-state DIR]\n";
            return 2;
        }
    }
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);

    try {
        auto connection = sdbus::createSystemBusConnection();
        mockbridge::MockBridge bridge(*connection, settings);
        connection->requestName("org.kelvan.MockBridge");
        while (!stopRequested) {
            const auto poll = connection->getEventLoopPollData();
            pollfd fd{poll.fd, poll.events, 0};
            int wait = kLongestWaitMs;
            if (const int due = poll.getPollTimeout(); due >= 0) wait = std::min(wait, due);
            ::poll(&fd, 1, std::max(wait, 0));
            while (connection->processPendingRequest()) {
            }
            bridge.Tick(mockbridge::MockBridge::Clock::now());
        }
    } catch (const sdbus::Error& e) {
        std::cerr << "kelvan-dbusmock-bridge: " << e.getName() << ": " << e.getMessage() << "\n";
        return 1;
    }
    return 0;
}
