#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "MainMenuScene": the row of mode panels, the top bar and the two panel popups.
void BuildMainMenuScene(engine::Engine& engine);

}  // namespace kelvan
