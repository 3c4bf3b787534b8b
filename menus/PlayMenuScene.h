#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "PlayMenuScene": the row of game panels and the back button.
void BuildPlayMenuScene(engine::Engine& engine);

}  // namespace kelvan
