#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "PairingScene", laid over the splash scene: the toy link if none exists yet, the
// pairing controller and its popups on a canvas above every scene's own.
void BuildPairingScene(engine::Engine& engine);

}  // namespace kelvan
