#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Registers the builder of every scene the app has, under its scene name.
void RegisterAppScenes(engine::Engine& engine);

}  // namespace kelvan
