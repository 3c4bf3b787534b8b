#pragma once

#include <string>

#include "engine/Result.h"
#include "sim/VirtualWorld.h"

namespace sim {

// Does what a scenario's toy step names to the virtual toy, for the scenario runner in the app's
// process and for the fake BlueZ alike ("press_button", "power_off", ...);
// `x`, `y` place the ball or a piece of furniture's centre, and `level` is the battery or
// squeak level, or which piece of furniture ("obstacle", from 0).
engine::Result<> ApplyToyAction(VirtualWorld& world, const std::string& action, double x, double y,
                                double level);

}  // namespace sim
