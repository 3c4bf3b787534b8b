#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds the Find the Ball scene "FindTheBallScene": the ball-radar playfield with its centre
// images, clock, light bars and wires, the start, play-again and back buttons, the
// instructions popup and, with the ball games' debug switch on, the developer panel.
void BuildFindTheBallScene(engine::Engine& engine);

}  // namespace kelvan
