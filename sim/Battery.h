#pragma once

#include <cstdint>

namespace sim {

// The toy's battery in percent: it drains a little while idle and more while the wheels turn,
// and charges while the toy sits in its dock.
class Battery {
  public:
    static constexpr double kStartPercent = 80.0;
    static constexpr double kIdleDrainPercentPerSecond = 0.005;
    static constexpr double kFullEffortDrainPercentPerSecond = 0.25;
    static constexpr double kChargePercentPerSecond = 0.5;

    // effort: how hard the wheels work, 0..1.
    void Run(double seconds, double effort, bool charging);
    void Set(double percent);

    // Whole percent, 0..100.
    std::uint8_t percent() const;
    double exactPercent() const { return percent_; }
    bool empty() const { return percent_ <= 0.0; }

  private:
    double percent_ = kStartPercent;
};

}  // namespace sim
