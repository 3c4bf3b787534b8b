#pragma once

#include <span>
#include <vector>

#include "protocol/Packet.h"
#include "sim/VirtualWorld.h"

namespace toywindowtest {

// A virtual world stepped by hand, with the app's side of a connection played directly on it.
struct ToyWorld {
    sim::VirtualWorld world;

    void Connect() {
        world.ConnectToy();
        world.SetToyNotifications(true);
    }
    void Send(std::span<const std::uint8_t> packet) {
        world.WriteToToy(sim::Bytes(packet.begin(), packet.end()), world.now());
        world.Step(1.0 / 60.0);
    }
    void Send(const kelvan::Packet& packet) { Send(packet.span()); }
    void Run(double seconds) { world.Step(seconds); }
};

}  // namespace toywindowtest
