#pragma once

#include <cstdint>

namespace kelvan {

// The joystick's translation into the toy's remote-control values.
namespace DrivingCommand {

inline constexpr std::int8_t MAX_BACKUP_SPEED = -80;

// Direction -100..100 from the horizontal axis, with a dead zone of a quarter either side.
std::int8_t Direction(float h);
// Speed from the vertical axis: ±60 at full deflection, or in turbo 100 forward and -80 back.
std::int8_t Speed(float v, bool turbo);

}  // namespace DrivingCommand

}  // namespace kelvan
