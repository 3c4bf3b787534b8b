#pragma once

#include <memory>

#include "platform/ConnectionFacts.h"
#include "sim/VirtualWorld.h"

namespace backends {

// The connection facts of the virtual toy's world: the phone's Bluetooth switch, the devices
// advertising in range with their signal, the connections the toy left unanswered, whether it
// waits for its pairing button and why its last link went down.
class SimulatedConnectionProbe final : public platform::ConnectionProbe {
  public:
    explicit SimulatedConnectionProbe(std::shared_ptr<sim::VirtualWorld> world)
        : world_(std::move(world)) {}
    // The facts as they stand now.
    platform::ConnectionFacts Facts() const;
    void Gather(std::function<void(platform::ConnectionFacts)> done) override { done(Facts()); }

  private:
    std::shared_ptr<sim::VirtualWorld> world_;
};

}  // namespace backends
