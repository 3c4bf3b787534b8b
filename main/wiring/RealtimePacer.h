#pragma once

#include <chrono>
#include <cstdint>

namespace kelvan {

// Holds each frame of a fixed-step run until the wall clock has caught up with it, so a toy
// that lives outside the process and keeps its own time sees the app at its real pace.
class RealtimePacer {
  public:
    explicit RealtimePacer(double frameSeconds) : frameSeconds_(frameSeconds) {}
    // After each frame: waits until that frame's moment on the wall clock.
    void AfterFrame();

  private:
    double frameSeconds_;
    std::uint64_t frames_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace kelvan
