#pragma once

#include <limits>

#include "ui/SpriteAnimation.h"

namespace kelvan {

// Plays its pictures as a looping flip-book at `fps` pictures a second while enabled.
class CycleThroughSpriteArray : public SpriteAnimation {
  public:
    float fps = 12.0f;

    void StopCycling() { Stop(); }

  protected:
    // A rate of zero or less holds the first picture.
    float Period() const override {
        return fps > 0.0f ? 1.0f / fps : std::numeric_limits<float>::infinity();
    }
};

}  // namespace kelvan
