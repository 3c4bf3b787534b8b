#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// The console's four test scenes.
// "SequenceMenuScene": every high-level sequence, played and timed.
void BuildSequenceMenuScene(engine::Engine& engine);
// "RemoteControlScene": raw driving commands and the toy's reported speed and direction.
void BuildRemoteControlScene(engine::Engine& engine);
// "PIDConfigScene": the toy's PID parameters, asked for and set.
void BuildPIDConfigScene(engine::Engine& engine);
// "SpecialCommandsScene": guard mode, chase, infrared, volume, firmware, squeak level, power.
void BuildSpecialCommandsScene(engine::Engine& engine);

}  // namespace kelvan
