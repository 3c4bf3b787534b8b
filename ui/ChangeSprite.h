#pragma once

#include "ui/SpriteAnimation.h"

namespace kelvan {

// Steps through its pictures every `delay` seconds, round and round, while enabled.
class ChangeSprite : public SpriteAnimation {
  public:
    float delay = 0.0f;

    // Stops and shows picture 0 again.
    void StopAnimationReturnTo0();

  protected:
    float Period() const override { return delay; }
};

}  // namespace kelvan
