#pragma once

#include <functional>

#include "engine/Component.h"

namespace kelvan {

// Placed in every scene: makes the state keeper when none exists yet.
class Loader : public engine::Component {
  public:
    // Builds the GameManager object; by default the objects "LocalizationManager",
    // "AudioManager" (when missing) and "GameManager" with their components.
    std::function<void(engine::Engine&)> gameManager;

  protected:
    void Awake() override;
};

}  // namespace kelvan
