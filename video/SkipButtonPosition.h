#pragma once

#include "engine/Component.h"

namespace kelvan {

// Lowers the skip button on screens wider than 16:9, where it would sit too high.
class SkipButtonPosition : public engine::Component {
  public:
    float ultraWideScreenFactor = 250.0f;

  protected:
    void Awake() override;
};

}  // namespace kelvan
