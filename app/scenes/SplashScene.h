#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

void BuildSplashScene(engine::Engine& engine);

}  // namespace kelvan
