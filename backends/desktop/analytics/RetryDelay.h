#pragma once

#include <algorithm>
#include <chrono>

namespace backends {

// The waits between failed uploads: the first delay, doubled after each failure up to the
// longest, and back to the first after a success.
class RetryDelay {
  public:
    RetryDelay(std::chrono::milliseconds first, std::chrono::milliseconds longest)
        : first_(std::max(first, std::chrono::milliseconds(1))),
          longest_(std::max(longest, first_)),
          next_(first_) {}

    // The wait before the next try; the one after it doubles.
    std::chrono::milliseconds Next() {
        const std::chrono::milliseconds wait = next_;
        next_ = next_ > longest_ / 2 ? longest_ : next_ * 2;
        return wait;
    }
    void Reset() { next_ = first_; }

  private:
    std::chrono::milliseconds first_;
    std::chrono::milliseconds longest_;
    std::chrono::milliseconds next_;
};

}  // namespace backends
