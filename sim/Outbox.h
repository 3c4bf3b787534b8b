#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// One packet on its way through the air, with the world time it was sent at or arrives at.
struct TimedPacket {
    double time = 0.0;
    Bytes bytes;
};

// The toy's notifications waiting for the radio: stamped with the toy's clock and kept only
// while a central has notifications switched on (a toy cannot notify nobody).
class Outbox {
  public:
    void SetTime(double now) { now_ = now; }
    void SetListening(bool listening) { listening_ = listening; }
    bool listening() const { return listening_; }

    void Send(Bytes message) {
        if (listening_) waiting_.push_back({now_, std::move(message)});
    }
    // Hands over everything sent so far, oldest first.
    std::vector<TimedPacket> Take() {
        std::vector<TimedPacket> taken;
        taken.swap(waiting_);
        return taken;
    }
    bool empty() const { return waiting_.empty(); }

  private:
    double now_ = 0.0;
    bool listening_ = false;
    std::vector<TimedPacket> waiting_;
};

}  // namespace sim
