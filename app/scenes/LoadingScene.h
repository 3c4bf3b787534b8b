#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

void BuildLoadingScene(engine::Engine& engine);

}  // namespace kelvan
