#pragma once

#include "ui/ScaleThereAndBack.h"

namespace kelvan {

// Shrinks its object by shrunkSize and back once each time it is enabled.
class ShrinkAndRestore : public ScaleThereAndBack {
  public:
    enum class State { IDLE = 0, SHRUNK = 1, RESTORE = 2 };

    float shrunkSize = 0.8f;
    float duration = 1.0f;

    State state() const { return static_cast<State>(phase()); }

  protected:
    float Factor() const override { return shrunkSize; }
    float Duration() const override { return duration; }
};

}  // namespace kelvan
