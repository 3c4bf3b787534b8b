#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds the drive scene "BuddyControlScene": joystick, turbo, the expression, record and
// impression panels, the hand selector, the instructions and the decorations.
void BuildBuddyControlScene(engine::Engine& engine);

}  // namespace kelvan
