#pragma once

#include <cstddef>
#include <functional>
#include <map>

namespace backends {

// Callbacks waiting for their time on a clock: run in time order, equal times in the order
// they were scheduled.
class CallbackSchedule {
  public:
    void At(double time, std::function<void()> callback);
    // Runs everything due by now, including what those callbacks schedule for now or earlier.
    void RunDue(double now);
    void Clear() { waiting_.clear(); }
    std::size_t size() const { return waiting_.size(); }

  private:
    std::multimap<double, std::function<void()>> waiting_;
};

}  // namespace backends
