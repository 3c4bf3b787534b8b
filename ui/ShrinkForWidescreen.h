#pragma once

#include "engine/Component.h"

namespace kelvan {

// Shrinks its object on wide screens, once when it starts, so that layouts made for narrower
// screens still fit.
class ShrinkForWidescreen : public engine::Component {
  public:
    float resizeFactor = 0.85f;

  protected:
    void Start() override;
};

}  // namespace kelvan
