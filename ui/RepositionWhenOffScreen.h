#pragma once

#include "engine/Component.h"

namespace kelvan {

// Wraps a drifting object around: once it reaches offScreenX it jumps to repositionedX.
class RepositionWhenOffScreen : public engine::Component {
  public:
    float offScreenX = 0.0f;
    float repositionedX = 0.0f;

  protected:
    void Update(float deltaTime) override;
};

}  // namespace kelvan
