#include "backends/simulated/CallbackSchedule.h"

#include <utility>

#include "engine/Log.h"

namespace backends {

namespace {

// Frame steps are summed in floating point; this absorbs their rounding.
constexpr double kTimeEpsilon = 1e-9;
// More callbacks than this in one go means callbacks keep scheduling each other for now.
constexpr int kMostPerRun = 100000;

}  // namespace

void CallbackSchedule::At(double time, std::function<void()> callback) {
    // A multimap keeps equal keys in insertion order.
    waiting_.emplace(time, std::move(callback));
}

void CallbackSchedule::RunDue(double now) {
    for (int run = 0; !waiting_.empty() && waiting_.begin()->first <= now + kTimeEpsilon; ++run) {
        if (run == kMostPerRun) {
            engine::Debug::LogError(
                "CallbackSchedule: callbacks keep scheduling each other with no delay; the rest "
                "waits for the next frame.");
            return;
        }
        std::function<void()> callback = std::move(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
        callback();
    }
}

}  // namespace backends
