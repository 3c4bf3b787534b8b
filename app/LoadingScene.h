#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "LoadingScene", shown between scenes while the next one loads.
void BuildLoadingScene(engine::Engine& engine);

}  // namespace kelvan
