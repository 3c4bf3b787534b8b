#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds the Hot and Cold scene "HotAndColdScene": the ball radar machine with its centre
// screen, clock, light-bar columns and wires, the hot and cold answer buttons, start, play
// again, back, the instructions and the debug window (off until the diagnostic console shows
// it).
void BuildHotAndColdScene(engine::Engine& engine);

}  // namespace kelvan
