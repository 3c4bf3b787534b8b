#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// The toy's battery and its connection as the status screen draws them, side by side in a
// group named "toyStatus" of 240 by 100 at position: how much play is left and whether the toy
// still hears. The pictures are named prefix + "BatteryIcon", "LinkOn" and "LinkOff".
engine::GameObject& ToyStatusIcons(engine::GameObject& parent, const std::string& prefix,
                                   engine::Vector2 position);

}  // namespace kelvan
