#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "MainMenuTestAppScene", the hidden diagnostic console: the link log, the link's
// controls, the hexadecimal keypad and the buttons to the test scenes.
void BuildMainMenuTestAppScene(engine::Engine& engine);

}  // namespace kelvan
