#pragma once

#include "ui/ScaleThereAndBack.h"

namespace kelvan {

// Swells its object by enlargedSize and back once each time it is enabled.
class EnlargeAndShrink : public ScaleThereAndBack {
  public:
    enum class State { IDLE = 0, ENLARGE = 1, SHRINK = 2 };

    float enlargedSize = 1.25f;
    float duration = 1.0f;

    State state() const { return static_cast<State>(phase()); }

  protected:
    float Factor() const override { return enlargedSize; }
    float Duration() const override { return duration; }
};

}  // namespace kelvan
