#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// The ball games' developer switch: when on, their scenes carry the debug window and the fake
// infrared and collision buttons. Off unless the stored setting says 1 or this run turned it on.
namespace BallGamesDebug {

bool IsOn(engine::Engine& engine);
// For this run only; the stored setting stays as it is.
void SetForThisRun(engine::Engine& engine, bool on);

}  // namespace BallGamesDebug

}  // namespace kelvan
