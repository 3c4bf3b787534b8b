#pragma once

#include "engine/Component.h"

namespace kelvan {

// Makes the image of its object take touches only where it is nearly opaque, so that the
// transparent corners of a round button let touches through.
class IgnoreAlphaOnButton : public engine::Component {
  public:
    float alphaThreshold = 0.95f;

  protected:
    void Start() override;
};

}  // namespace kelvan
