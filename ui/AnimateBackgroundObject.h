#pragma once

#include "engine/Component.h"
#include "ui/Timing.h"

namespace kelvan {

// Drifts a background decoration across the screen in steps of (deltaX, deltaY) every
// refreshTime seconds, optionally growing by deltaScale and turning back now and then; past
// the right edge it starts again from the left, or, when it grows, goes away.
class AnimateBackgroundObject : public engine::Component {
  public:
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    float refreshTime = 0.0f;
    bool doReverseDirection = false;
    float doReverseDirectionTime = 0.0f;
    float deltaScale = 1.0f;

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    // One step; false when the object went away.
    bool Step();

    PeriodicTimer timer_;
    float secSinceReversal_ = 0.0f;
};

}  // namespace kelvan
