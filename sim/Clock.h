#pragma once

#include <limits>

namespace sim {

// Deadlines on the world's clock, in seconds.
inline constexpr double kNever = std::numeric_limits<double>::infinity();
// Sums of frame steps drift by far less than this; a deadline this close counts as reached.
inline constexpr double kTimeEpsilon = 1e-9;

inline bool IsDue(double deadline, double now) {
    return deadline <= now + kTimeEpsilon;
}

}  // namespace sim
