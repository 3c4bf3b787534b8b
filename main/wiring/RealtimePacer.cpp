#include "main/wiring/RealtimePacer.h"

#include <thread>

namespace kelvan {

void RealtimePacer::AfterFrame() {
    if (frames_ == 0) start_ = std::chrono::steady_clock::now();
    ++frames_;
    // From the first frame, not frame to frame, so small oversleeps do not add up.
    const auto due =
        start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(frameSeconds_ * static_cast<double>(frames_)));
    std::this_thread::sleep_until(due);
}

}  // namespace kelvan
