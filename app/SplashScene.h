#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "SplashScene": the surface warning, the location permission and settings-link
// popups, and the splash controller that leads through them to pairing.
void BuildSplashScene(engine::Engine& engine);

}  // namespace kelvan
