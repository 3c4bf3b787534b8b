#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

void BuildStartingScene(engine::Engine& engine);

}  // namespace kelvan
