#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace kelvan {

// Gives the pairing popup's parental gate the address to open once passed and shows the gate;
// the only way from the settings scene to the browser. Without the pairing popups (a scene run
// on its own) it logs a warning and opens nothing.
void OpenThroughParentalGate(engine::Engine& engine, std::string url);

}  // namespace kelvan
