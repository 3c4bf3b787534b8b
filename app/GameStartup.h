#pragma once

#include <string>

#include "engine/Component.h"

namespace kelvan {

// In the first scene: starts the core application object.
class GameStartup : public engine::Component {
  public:
    std::string analyticsAppKey = "No Key";

  protected:
    void Start() override;
};

}  // namespace kelvan
