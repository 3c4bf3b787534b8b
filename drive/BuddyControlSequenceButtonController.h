#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
class Engine;
}

namespace kelvan {

// On every expression and impression button of the drive scene: a press while no expression
// runs marks the button pressed and tells the scene which button it was.
class BuddyControlSequenceButtonController : public engine::Component {
  public:
    // Class-wide: raised with the pressed button's name.
    static engine::Event<const std::string&>& eventHandler(engine::Engine& engine);

    void OnSequenceButtonClicked();
};

}  // namespace kelvan
