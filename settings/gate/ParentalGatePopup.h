#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace kelvan {

// Builds the hidden popup "parentalGatePopup" with its ParentalGateController under the canvas:
// the date-of-birth window with its three drop-downs, the final confirmation and the overlay.
// urlToOpen gives the address to open at the moment the gate is passed.
engine::GameObject& BuildParentalGatePopup(engine::GameObject& canvas,
                                           std::function<std::string()> urlToOpen);

}  // namespace kelvan
