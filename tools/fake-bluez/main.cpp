// kelvan-fake-bluez: BlueZ's D-Bus face over the virtual toy, for tests on a private bus.
//
// usage: kelvan-fake-bluez [--adapter NAME] [--toy-state DIR] [--seed N] [--radio-off]
// Serves org.bluez on the system bus (DBUS_SYSTEM_BUS_ADDRESS) until SIGTERM or SIGINT.

#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "sim/VirtualWorld.h"
#include "tools/fake-bluez/FakeBluez.h"
#include "tools/fake-bluez/FakeControl.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// The world steps at least this often, so the toy's clock stays close to the wall clock.
constexpr int kLongestWaitMs = 2;

}  // namespace

int main(int argc, char** argv) {
    std::string adapter = "hci0";
    sim::WorldSettings settings;
    bool radioOff = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--adapter" && hasValue) {
            adapter = argv[++i];
        } else if (a == "--toy-state" && hasValue) {
            settings.toyFolder = argv[++i];
        } else if (a == "--seed" && hasValue) {
            settings.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--radio-off") {
            radioOff = true;
        } else {
            std::cerr << "usage: kelvan-fake-bluez [--adapter NAME] [--toy-state DIR] [--seed N] "
                         "[--radio-off]\n";
            return 2;
        }
    }
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        auto connection = sdbus::createSystemBusConnection();
        auto world = std::make_shared<sim::VirtualWorld>(settings);
        if (radioOff) world->control().RadioOff();
        auto fake = std::make_unique<fakebluez::FakeBluez>(*connection, adapter, world);
        auto control = std::make_unique<fakebluez::FakeControl>(*connection, *fake);
        // The name comes last, so whoever sees it sees every object too.
        connection->requestName("org.bluez");

        while (!stopRequested) {
            const auto poll = connection->getEventLoopPollData();
            std::vector<pollfd> fds{{poll.fd, poll.events, 0}};
            for (int fd : fake->SocketFds())
                fds.push_back({fd, POLLIN, 0});
            int wait = kLongestWaitMs;
            if (const int due = poll.getPollTimeout(); due >= 0) wait = std::min(wait, due);
            ::poll(fds.data(), fds.size(), std::max(wait, 0));
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents) fake->ReadSocket(fds[i].fd);
            while (connection->processPendingRequest()) {
            }
            fake->Tick(fakebluez::FakeBluez::Clock::now());
        }
        control.reset();
        fake.reset();
        connection->releaseName("org.bluez");
    } catch (const sdbus::Error& e) {
        std::cerr << "kelvan-fake-bluez: " << e.getName() << ": " << e.getMessage() << "\n";
        return 1;
    }
    return 0;
}
