#include "drive/DrivingCommand.h"

#include <algorithm>

namespace kelvan::DrivingCommand {

namespace {

// The axis held to -1..1 times the scale, truncated toward zero.
int Scaled(float axis, float scale) {
    return static_cast<int>(std::clamp(axis, -1.0f, 1.0f) * scale);
}

}  // namespace

std::int8_t Direction(float h) {
    const int d = Scaled(h, 100.0f);
    // Integer division truncates toward zero, as the toy's scale expects.
    if (d >= 25) return static_cast<std::int8_t>((d * 100 - 2500) / 75);
    if (d <= -25) return static_cast<std::int8_t>((d * 100 + 2500) / 75);
    return 0;
}

std::int8_t Speed(float v, bool turbo) {
    if (!turbo) return static_cast<std::int8_t>(Scaled(v, 60.0f));
    return static_cast<std::int8_t>(std::max(Scaled(v, 100.0f), int{MAX_BACKUP_SPEED}));
}

}  // namespace kelvan::DrivingCommand
