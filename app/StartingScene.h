#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "StartingScene", the first scene: the state keeper, the logo and the starting flow.
void BuildStartingScene(engine::Engine& engine);

}  // namespace kelvan
