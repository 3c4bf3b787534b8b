#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds "UnderTheHoodScene": the toy status panel with its icons and guard-mode button, the
// battery widgets and connection indicator, the squeak meter with its oil can, the speed and
// heading gauges, and the instructions.
void BuildUnderTheHoodScene(engine::Engine& engine);

}  // namespace kelvan
