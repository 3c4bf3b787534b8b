#pragma once

#include <functional>

#include "engine/Component.h"

namespace kelvan {

// Placed in every scene: makes the state keeper when none exists yet.
class Loader : public engine::Component {
  public:
    // Builds the GameManager object; by default an object "GameManager" with the component.
    std::function<void(engine::Engine&)> gameManager;

  protected:
    void Awake() override;
};

}  // namespace kelvan
