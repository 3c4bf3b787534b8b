#pragma once

#include "engine/Component.h"

namespace kelvan {

// Shrinks its object on wide screens and brings it closer to its anchor by the same factor, once
// when it starts.
class ShrinkAndRepositionForWidescreen : public engine::Component {
  public:
    float resizeFactor = 0.85f;

  protected:
    void Start() override;
};

}  // namespace kelvan
