#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace kelvan {

// The scene that opens the app at another scene than the starting one (--start-scene): it
// makes the long-lived managers as the starting scene does, lets them start (the language is
// chosen then), and loads the scene asked for on the next frame.
inline constexpr char kStartSceneOpener[] = "StartSceneOpener";

void RegisterStartSceneOpener(engine::Engine& engine, std::string scene);

}  // namespace kelvan
