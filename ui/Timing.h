#pragma once

namespace kelvan {

// Frame times are floats: a sum of twenty-one 1/60 s steps may land a hair below 0.35 s, so
// durations count as reached within this margin.
inline constexpr float kTimeMargin = 1e-5f;

inline bool HasReached(float elapsed, float duration) {
    return elapsed + kTimeMargin >= duration;
}

// Counts the steps of a fixed period that fall due as frame time passes, keeping the remainder
// so that a repeating step does not drift.
class PeriodicTimer {
  public:
    // Adds the frame time and returns how many steps are now due; a period of zero or less
    // gives one step per frame.
    int Advance(float deltaTime, float period) {
        if (!(period > 0.0f)) return 1;
        elapsed_ += deltaTime;
        int due = 0;
        while (HasReached(elapsed_, period)) {
            elapsed_ -= period;
            ++due;
        }
        return due;
    }
    void Reset() { elapsed_ = 0.0f; }

  private:
    float elapsed_ = 0.0f;
};

}  // namespace kelvan
