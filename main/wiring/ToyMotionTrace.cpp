#include "main/wiring/ToyMotionTrace.h"

#include <cmath>

#include "scenario/TraceWriter.h"
#include "sim/VirtualWorld.h"

namespace kelvan {

namespace {

// Far below a frame's travel at the slowest driving speed, far above rounding.
constexpr double kStillMetres = 1e-6;
constexpr double kStillDegrees = 1e-4;

bool SamePose(const sim::Pose& a, const sim::Pose& b) {
    return std::abs(a.position.x - b.position.x) < kStillMetres &&
           std::abs(a.position.y - b.position.y) < kStillMetres &&
           std::abs(a.headingDegrees - b.headingDegrees) < kStillDegrees;
}

}  // namespace

void ToyMotionTrace::AfterFrame(double now) {
    const sim::Pose pose = world_->room().toy();
    if (seen_) {
        const bool moving = !SamePose(pose, last_);
        if (moving != moving_) trace_.Write(now, {{"toy", moving ? "moving" : "still"}});
        moving_ = moving;
    }
    seen_ = true;
    last_ = pose;
}

}  // namespace kelvan
