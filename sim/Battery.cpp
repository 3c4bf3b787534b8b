/*
 * Keeps a charge between 0 and 100 percent, changed by elapsed time and wheel effort or set
 * directly.
 */
#include "sim/Battery.h"

#include <algorithm>
#include <cmath>

namespace sim {

void Battery::Run(double seconds, double effort, bool charging) {
    // The negated test turns away NaN as well as zero and negative times.
    if (!(seconds > 0.0)) return;
    const double change = charging
                              ? kChargePercentPerSecond
                              : -(kIdleDrainPercentPerSecond +
                                  std::clamp(effort, 0.0, 1.0) * kFullEffortDrainPercentPerSecond);
    Set(percent_ + change * seconds);
}

void Battery::Set(double percent) {
    if (std::isnan(percent)) return;
    percent_ = std::clamp(percent, 0.0, 100.0);
}

std::uint8_t Battery::percent() const {
    return static_cast<std::uint8_t>(std::floor(percent_));
}

}  // namespace sim
