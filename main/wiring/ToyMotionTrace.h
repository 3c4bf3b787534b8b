#pragma once

#include <memory>

#include "sim/Room.h"

namespace kelvan::scenario {
class TraceWriter;
}
namespace sim {
class VirtualWorld;
}

namespace kelvan {

// Writes to the trace when the virtual toy starts rolling ("toy": "moving") and when it comes
// to rest ("toy": "still"), so scenarios can see the room and not only the packets.
class ToyMotionTrace {
  public:
    ToyMotionTrace(std::shared_ptr<const sim::VirtualWorld> world, scenario::TraceWriter& trace)
        : world_(std::move(world)), trace_(trace) {}

    // Once a frame, with the app's time.
    void AfterFrame(double now);

  private:
    std::shared_ptr<const sim::VirtualWorld> world_;
    scenario::TraceWriter& trace_;
    bool seen_ = false;
    bool moving_ = false;
    sim::Pose last_;
};

}  // namespace kelvan
